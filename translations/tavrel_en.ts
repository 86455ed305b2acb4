<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>BusInput</name>
    <message>
        <source>«%1» — не шестнадцатеричные байты</source>
        <translation>&quot;%1&quot; is not hex bytes</translation>
    </message>
    <message>
        <source>В «%1» нечётное число шестнадцатеричных цифр</source>
        <translation>&quot;%1&quot; has an odd number of hex digits</translation>
    </message>
    <message>
        <source>Нет модуля «%1»: краткое имя (MFL, RAD) или один байт в hex</source>
        <translation>No module &quot;%1&quot;: use a short name (MFL, RAD) or one hex byte</translation>
    </message>
    <message>
        <source>Нужны отправитель, получатель и хотя бы один байт данных: MFL RAD 32 11</source>
        <translation>Give a sender, a receiver and at least one data byte: MFL RAD 32 11</translation>
    </message>
    <message>
        <source>В пакете не больше %1 байт данных</source>
        <translation>A packet holds at most %1 data bytes</translation>
    </message>
    <message>
        <source>В пакете не меньше %1 байт</source>
        <translation>A packet has at least %1 bytes</translation>
    </message>
    <message>
        <source>Байт длины %1 не подходит к %2 данным байтам (он считает байты после себя)</source>
        <translation>The length byte %1 does not fit the %2 bytes given (it counts the bytes after it)</translation>
    </message>
    <message>
        <source>Неверная контрольная сумма %1: XOR байтов перед ней — %2</source>
        <translation>Wrong checksum %1: the XOR of the bytes before it is %2</translation>
    </message>
    <message>
        <source>Это не пакет шины</source>
        <translation>This is not a bus packet</translation>
    </message>
</context>
<context>
    <name>BusMeaning</name>
    <message>
        <source>запрос состояния устройства</source>
        <translation>device status request</translation>
    </message>
    <message>
        <source>устройство готово</source>
        <translation>device status ready</translation>
    </message>
    <message>
        <source>запрос состояния зажигания</source>
        <translation>ignition status request</translation>
    </message>
    <message>
        <source>состояние зажигания</source>
        <translation>ignition status</translation>
    </message>
    <message>
        <source>запрос состояния датчиков IKE</source>
        <translation>IKE sensor status request</translation>
    </message>
    <message>
        <source>состояние датчиков IKE</source>
        <translation>IKE sensor status</translation>
    </message>
    <message>
        <source>скорость и обороты двигателя</source>
        <translation>speed and engine speed</translation>
    </message>
    <message>
        <source>температуры</source>
        <translation>temperatures</translation>
    </message>
    <message>
        <source>текст на дисплее IKE, гонг</source>
        <translation>IKE text display, gong</translation>
    </message>
    <message>
        <source>заголовок на дисплее</source>
        <translation>display title</translation>
    </message>
    <message>
        <source>обновить текст переднего дисплея</source>
        <translation>update front display text</translation>
    </message>
    <message>
        <source>кнопки громкости MFL</source>
        <translation>MFL volume buttons</translation>
    </message>
    <message>
        <source>запрос состояния CD-чейнджера</source>
        <translation>CD changer status request</translation>
    </message>
    <message>
        <source>состояние CD-чейнджера</source>
        <translation>CD changer status</translation>
    </message>
    <message>
        <source>медиакнопки MFL</source>
        <translation>MFL media buttons</translation>
    </message>
    <message>
        <source>кнопки SELECT/INFO бортового монитора</source>
        <translation>on-board monitor SELECT/INFO buttons</translation>
    </message>
    <message>
        <source>кнопки бортового монитора</source>
        <translation>on-board monitor buttons</translation>
    </message>
    <message>
        <source>ручка навигации повёрнута</source>
        <translation>navigation knob turned</translation>
    </message>
    <message>
        <source>выбор источника звука</source>
        <translation>audio source selection</translation>
    </message>
    <message>
        <source>сообщения системы контроля</source>
        <translation>check control messages</translation>
    </message>
    <message>
        <source>запрос состояния ламп</source>
        <translation>lamp status request</translation>
    </message>
    <message>
        <source>состояние ламп</source>
        <translation>lamp status</translation>
    </message>
    <message>
        <source>кнопки ключа с пультом</source>
        <translation>remote key buttons</translation>
    </message>
    <message>
        <source>состояние ключа иммобилайзера</source>
        <translation>immobiliser key status</translation>
    </message>
    <message>
        <source>наружное освещение</source>
        <translation>external lights</translation>
    </message>
    <message>
        <source>запрос состояния дверей и окон</source>
        <translation>doors and windows status request</translation>
    </message>
    <message>
        <source>состояние дверей и окон</source>
        <translation>doors and windows status</translation>
    </message>
    <message>
        <source>поля заголовка на дисплее</source>
        <translation>header fields on the display</translation>
    </message>
    <message>
        <source>телефон есть?</source>
        <translation>telephone present?</translation>
    </message>
    <message>
        <source>громкость +</source>
        <translation>volume +</translation>
    </message>
    <message>
        <source>громкость -</source>
        <translation>volume -</translation>
    </message>
    <message>
        <source>R/T: режим телефона</source>
        <translation>R/T: telephone mode</translation>
    </message>
    <message>
        <source>R/T: режим радио</source>
        <translation>R/T: radio mode</translation>
    </message>
    <message>
        <source>вперёд нажата</source>
        <translation>forward press</translation>
    </message>
    <message>
        <source>вперёд удерживается</source>
        <translation>forward hold</translation>
    </message>
    <message>
        <source>вперёд отпущена</source>
        <translation>forward release</translation>
    </message>
    <message>
        <source>назад нажата</source>
        <translation>back press</translation>
    </message>
    <message>
        <source>назад удерживается</source>
        <translation>back hold</translation>
    </message>
    <message>
        <source>назад отпущена</source>
        <translation>back release</translation>
    </message>
</context>
<context>
    <name>BusTable</name>
    <message>
        <source>шум</source>
        <translation>noise</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>От</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Кому</source>
        <translation>To</translation>
    </message>
    <message>
        <source>Данные</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Meaning</translation>
    </message>
    <message>
        <source>новое</source>
        <translation>new</translation>
    </message>
    <message>
        <source>Секунд с предыдущего пакета</source>
        <translation>Seconds since the packet before</translation>
    </message>
    <message>
        <source>Δ, с</source>
        <translation>Δ, s</translation>
    </message>
    <message>
        <source>Секунд с предыдущего такого же сообщения (отправитель, получатель, тип); «новое» — первое такое</source>
        <translation>Seconds since the one before of the same message (sender, receiver, type); &quot;new&quot; for its first</translation>
    </message>
    <message>
        <source>Δ сообщения, с</source>
        <translation>Δ message, s</translation>
    </message>
</context>
<context>
    <name>ButtonTestTable</name>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Источник</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Что пришло</source>
        <translation>What arrived</translation>
    </message>
    <message>
        <source>Строка</source>
        <translation>Row</translation>
    </message>
</context>
<context>
    <name>Cli</name>
    <message>
        <source>Подробнее: %1</source>
        <translation>Try &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>стандартный вывод</source>
        <translation>standard output</translation>
    </message>
    <message>
        <source>стандартный ввод</source>
        <translation>standard input</translation>
    </message>
    <message>
        <source>неизвестная команда «%1»</source>
        <translation>unknown command &apos;%1&apos;</translation>
    </message>
    <message>
        <source>неизвестная команда «%1»; может быть, «%2»?</source>
        <translation>unknown command &apos;%1&apos;; did you mean &apos;%2&apos;?</translation>
    </message>
    <message>
        <source>неизвестный параметр %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>неизвестный параметр %1; может быть, «%2»?</source>
        <translation>unknown option %1; did you mean &apos;%2&apos;?</translation>
    </message>
    <message>
        <source>параметр %1 не принимает значения</source>
        <translation>%1 takes no value</translation>
    </message>
    <message>
        <source>параметру %1 нужно значение</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>не хватает аргументов: %1</source>
        <translation>missing %1</translation>
    </message>
    <message>
        <source>лишние аргументы: %1</source>
        <translation>too many arguments: %1</translation>
    </message>
    <message>
        <source>--lang принимает ru или en</source>
        <translation>--lang takes ru or en</translation>
    </message>
    <message>
        <source>не указана команда</source>
        <translation>no command given</translation>
    </message>
    <message>
        <source>сохранено: %1 (%2 байт)</source>
        <translation>saved %1 (%2 bytes)</translation>
    </message>
    <message>
        <source>%1; запись (%2 байт) сохранена в %3</source>
        <translation>%1; the capture (%2 bytes) is kept in %3</translation>
    </message>
    <message>
        <source>отправлено: %1</source>
        <translation>sent %1</translation>
    </message>
    <message>
        <source>устройство пропало; полученное до того сохранено</source>
        <translation>the device is gone; what came before is kept</translation>
    </message>
    <message>
        <source>каждый параметр, кроме --only и --send, не больше одного раза</source>
        <translation>each option but --only and --send at most once</translation>
    </message>
    <message>
        <source>--count: нужно число пакетов, 1 или больше</source>
        <translation>--count needs a number of packets, 1 or more</translation>
    </message>
    <message>
        <source>--seconds: нужно число секунд больше 0</source>
        <translation>--seconds needs a number of seconds above 0</translation>
    </message>
    <message>
        <source>--only: нет модуля «%1» (краткое имя, например MFL, или один байт в hex)</source>
        <translation>--only: no such module &quot;%1&quot; (a short name such as MFL, or one hex byte)</translation>
    </message>
    <message>
        <source>--send «%1»: %2; ничего не отправлено</source>
        <translation>--send &quot;%1&quot;: %2; nothing sent</translation>
    </message>
    <message>
        <source>с --from PORT не указывают</source>
        <translation>--from takes no PORT</translation>
    </message>
    <message>
        <source>не хватает аргументов: PORT или --from CAPTURE</source>
        <translation>missing PORT or --from CAPTURE</translation>
    </message>
    <message>
        <source>--send отправляет через PORT, не с --from</source>
        <translation>--send needs PORT, not --from</translation>
    </message>
    <message>
        <source>--repeat: нужно число от 1, --interval: миллисекунды</source>
        <translation>--repeat needs a count from 1, --interval milliseconds</translation>
    </message>
    <message>
        <source>первым нужен PORT; «%1» — модуль; ничего не отправлено</source>
        <translation>send needs PORT first; &quot;%1&quot; is a module; nothing sent</translation>
    </message>
    <message>
        <source>%1; ничего не отправлено</source>
        <translation>%1; nothing sent</translation>
    </message>
    <message>
        <source>линия не успокоилась или устройство пропало; не отправлено</source>
        <translation>the line did not come to rest or the device is gone; not sent</translation>
    </message>
    <message>
        <source>%1: записано %2, в устройстве %3</source>
        <translation>%1: wrote %2, device has %3</translation>
    </message>
    <message>
        <source>флаги</source>
        <translation>flags</translation>
    </message>
    <message>
        <source>резерв</source>
        <translation>reserved</translation>
    </message>
    <message>
        <source>направление порта %1</source>
        <translation>direction of port %1</translation>
    </message>
    <message>
        <source>ячейка %1</source>
        <translation>slot %1</translation>
    </message>
    <message>
        <source>сохранено: %1</source>
        <translation>saved %1</translation>
    </message>
    <message>
        <source>проверка не прошла: %1</source>
        <translation>verify failed: %1</translation>
    </message>
    <message>
        <source>set меняет файл; файл с именем - это ./-</source>
        <translation>set changes a file; a file named - is ./-</translation>
    </message>
    <message>
        <source>после port: нужно имя порта</source>
        <translation>port: needs a port name</translation>
    </message>
    <message>
        <source>: больше %1 МиБ, слишком много для JSON конфигурации</source>
        <translation>: larger than %1 MiB, too large for a configuration&apos;s JSON</translation>
    </message>
    <message>
        <source>import записывает FILE, не стандартный вывод</source>
        <translation>import writes a FILE, not standard output</translation>
    </message>
    <message>
        <source>%1 %2 вне диапазона (от 0 до %3)</source>
        <translation>%1 %2 is out of range (0 to %3)</translation>
    </message>
    <message>
        <source>%1: нет имени «%2»</source>
        <translation>no %1 named &quot;%2&quot;</translation>
    </message>
    <message>
        <source>у %1 одно значение: on или off</source>
        <translation>%1 takes one value: on or off</translation>
    </message>
    <message>
        <source>%1 — это on или off, не %2</source>
        <translation>%1 is on or off, not %2</translation>
    </message>
    <message>
        <source>после key нужен клавиатурный код: число от 0 до 255 или имя</source>
        <translation>key needs a keyboard usage: a number 0 to 255 or a name</translation>
    </message>
    <message>
        <source>клавиатурный код</source>
        <translation>keyboard usage</translation>
    </message>
    <message>
        <source>клавиатурный код: нет имени «%1»</source>
        <translation>no keyboard usage named &quot;%1&quot;</translation>
    </message>
    <message>
        <source>маска модификаторов</source>
        <translation>modifier mask</translation>
    </message>
    <message>
        <source>модификатор: нет имени «%1»</source>
        <translation>no modifier named &quot;%1&quot;</translation>
    </message>
    <message>
        <source>после consumer нужен код: число от 0 до 65535 или имя</source>
        <translation>consumer needs a usage: a number 0 to 65535 or a name</translation>
    </message>
    <message>
        <source>код consumer</source>
        <translation>consumer usage</translation>
    </message>
    <message>
        <source>%1 — кнопка шины, она не может быть выходом</source>
        <translation>%1 is a bus button and cannot be an output</translation>
    </message>
    <message>
        <source>после out invert нужна функция выхода</source>
        <translation>out invert needs an output function</translation>
    </message>
    <message>
        <source>функция выхода</source>
        <translation>output function</translation>
    </message>
    <message>
        <source>%1 — выход, его направление менять нельзя</source>
        <translation>%1 is an output and its direction cannot be changed</translation>
    </message>
    <message>
        <source>%1 — вход, его направление менять нельзя</source>
        <translation>%1 is an input and its direction cannot be changed</translation>
    </message>
    <message>
        <source>set: нужны строка или переключатель и значение</source>
        <translation>set needs a row or switch and a value</translation>
    </message>
    <message>
        <source>нет строки или переключателя «%1»</source>
        <translation>no row or switch named &quot;%1&quot;</translation>
    </message>
    <message>
        <source>неизвестное значение «%1» для %2: none, key, consumer, out или in</source>
        <translation>unknown value &quot;%1&quot; for %2: use none, key, consumer, out or in</translation>
    </message>
    <message>
        <source>%1; монитор останавливается, записанное до того сохранено</source>
        <translation>%1; the monitor stops, keeping what was saved before</translation>
    </message>
    <message>
        <source>%1: «%2» должно быть целым числом от 0 до %3</source>
        <translation>%1: &quot;%2&quot; must be a whole number from 0 to %3</translation>
    </message>
    <message>
        <source>%1: «%2» должно быть true или false</source>
        <translation>%1: &quot;%2&quot; must be true or false</translation>
    </message>
    <message>
        <source>%1: неизвестное поле «%2»</source>
        <translation>%1: unknown field &quot;%2&quot;</translation>
    </message>
    <message>
        <source>каждый элемент «rows» должен быть объектом</source>
        <translation>each element of &quot;rows&quot; must be an object</translation>
    </message>
    <message>
        <source>неизвестная строка «%1»</source>
        <translation>unknown row &quot;%1&quot;</translation>
    </message>
    <message>
        <source>строка без имени «row»</source>
        <translation>a row without its &quot;row&quot; name</translation>
    </message>
    <message>
        <source>строка </source>
        <translation>row </translation>
    </message>
    <message>
        <source> указана дважды</source>
        <translation> is given twice</translation>
    </message>
    <message>
        <source>%1: «slot» у этой строки — %2</source>
        <translation>%1: &quot;slot&quot; is %2 for this row</translation>
    </message>
    <message>
        <source>: «bytes» должно быть тремя шестнадцатеричными байтами</source>
        <translation>: &quot;bytes&quot; must be three hexadecimal bytes</translation>
    </message>
    <message>
        <source>%1: неизвестный вид %2 (%3)</source>
        <translation>%1: unknown kind %2 (%3)</translation>
    </message>
    <message>
        <source> или </source>
        <translation> or </translation>
    </message>
    <message>
        <source>%1: «%2» не подходит к виду «%3»</source>
        <translation>%1: &quot;%2&quot; does not go with kind &quot;%3&quot;</translation>
    </message>
    <message>
        <source>: выходу нужна «function»</source>
        <translation>: an output needs its &quot;function&quot;</translation>
    </message>
    <message>
        <source>: входу нужны «page» и «key»</source>
        <translation>: an input needs its &quot;page&quot; and &quot;key&quot;</translation>
    </message>
    <message>
        <source>: «modifiers» не подходит к page 2 (у кода consumer их нет)</source>
        <translation>: &quot;modifiers&quot; does not go with page 2 (a consumer usage has none)</translation>
    </message>
    <message>
        <source>за первыми 155 байтами идёт больше %1 байт, слишком много для JSON</source>
        <translation>more than %1 bytes follow the first 155, too many to carry in JSON</translation>
    </message>
    <message>
        <source>неверный JSON в позиции %1: %2</source>
        <translation>not valid JSON at offset %1: %2</translation>
    </message>
    <message>
        <source>JSON должен быть одним объектом, как его печатает `tavrel show --json`</source>
        <translation>the JSON must be one object, as `tavrel show --json` prints it</translation>
    </message>
    <message>
        <source>объект</source>
        <translation>the object</translation>
    </message>
    <message>
        <source>в объекте нет ни «image», ни «rows»</source>
        <translation>the object has neither &quot;image&quot; nor &quot;rows&quot;</translation>
    </message>
    <message>
        <source>«image» должно быть %1 байтами в шестнадцатеричном виде</source>
        <translation>&quot;image&quot; must be %1 bytes in hexadecimal</translation>
    </message>
    <message>
        <source>«image» должно начинаться с ff ff 01</source>
        <translation>&quot;image&quot; must start with ff ff 01</translation>
    </message>
    <message>
        <source>«rows» должно быть массивом</source>
        <translation>&quot;rows&quot; must be an array</translation>
    </message>
    <message>
        <source>«tail» должно быть байтами в шестнадцатеричном виде</source>
        <translation>&quot;tail&quot; must be bytes in hexadecimal</translation>
    </message>
    <message>
        <source>«tail»: </source>
        <translation>&quot;tail&quot;: </translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>элемент %1</source>
        <translation>element %1</translation>
    </message>
    <message>
        <source>%1: управляющий символ (0x%2) как есть в %3; JSON записывает его экранированным, как \u%4</source>
        <translation>%1: a raw control character (0x%2) in %3; JSON writes it escaped, as \u%4</translation>
    </message>
    <message>
        <source>имени члена</source>
        <translation>a member&apos;s name</translation>
    </message>
    <message>
        <source>строке</source>
        <translation>a string</translation>
    </message>
    <message>
        <source>%1: «%2» указано дважды</source>
        <translation>%1: &quot;%2&quot; is given twice</translation>
    </message>
    <message>
        <source>устройство не принимает данные: за 3 секунды не взято ни байта</source>
        <translation>the device does not take data: not a byte taken in 3 seconds</translation>
    </message>
    <message>
        <source>не отправлено</source>
        <translation>not sent</translation>
    </message>
    <message>
        <source>не отправлено, до того отправлено: %1</source>
        <translation>not sent, sent before: %1</translation>
    </message>
    <message>
        <source>Ошибка при загрузке конфигурации</source>
        <translation>Error loading the configuration</translation>
    </message>
    <message>
        <source>Ошибка при сохранении конфигурации</source>
        <translation>Error saving the configuration</translation>
    </message>
    <message>
        <source>Формат файла не соответсвует</source>
        <translation>The file does not have the expected format</translation>
    </message>
    <message>
        <source>Не подключено: %1</source>
        <translation>Not connected: %1</translation>
    </message>
    <message>
        <source>От устройства получен не правильный отклик</source>
        <translation>The device gave a wrong answer</translation>
    </message>
    <message>
        <source>Ошибка при считывании конфигурации</source>
        <translation>Error reading the configuration</translation>
    </message>
    <message>
        <source>Ошибка во время записи конфигурации</source>
        <translation>Error writing the configuration</translation>
    </message>
    <message>
        <source>нет ни одного USB-порта: устройство не подключено, или его кабель передаёт только питание, без данных</source>
        <translation>there is no USB serial port: the device is not plugged in, or its cable carries only power, no data</translation>
    </message>
    <message>
        <source>устройство, версия %1</source>
        <translation>device, version %1</translation>
    </message>
    <message>
        <source>устройство не найдено</source>
        <translation>the device was not found</translation>
    </message>
    <message>
        <source>правила udev есть только в Linux</source>
        <translation>udev rules exist on Linux only</translation>
    </message>
    <message>
        <source>порта нет в системе: устройство не подключено, или его кабель передаёт только питание, без данных</source>
        <translation>no such port: the device is not plugged in, or its cable carries only power, no data</translation>
    </message>
    <message>
        <source>за портом нет USB-устройства (встроенный порт или псевдотерминал): правило udev по производителю и серийному номеру к нему не применить</source>
        <translation>there is no USB device behind the port (a built-in port or a pseudo-terminal): a udev rule by maker and serial number cannot apply to it</translation>
    </message>
    <message>
        <source>записать правило может только root: sudo tavrel udev-rule %1 --install</source>
        <translation>only root may write the rule: sudo tavrel udev-rule %1 --install</translation>
    </message>
    <message>
        <source>%1: не удалось записать: %2</source>
        <translation>%1: could not be written: %2</translation>
    </message>
    <message>
        <source>Записано: %1</source>
        <translation>Written: %1</translation>
    </message>
    <message>
        <source>правило записано, но udev не перечитал правила (%1): выполните «sudo udevadm control --reload-rules» и подключите устройство заново</source>
        <translation>the rule is written, but udev did not read the rules again (%1): run &quot;sudo udevadm control --reload-rules&quot; and plug the device in again</translation>
    </message>
    <message>
        <source>udev перечитал правила: порт доступен как /dev/%1, ModemManager его не трогает</source>
        <translation>udev has read the rules again: the port is /dev/%1, and ModemManager leaves it alone</translation>
    </message>
    <message>
        <source>--seconds: нужно число секунд от 0 до 3600</source>
        <translation>--seconds: give a number of seconds from 0 to 3600</translation>
    </message>
    <message>
        <source>Отчёт записан: %1</source>
        <translation>Report written: %1</translation>
    </message>
</context>
<context>
    <name>DeviceSearch</name>
    <message>
        <source>Устройство найдено: %1, версия %2.</source>
        <translation>Device found: %1, version %2.</translation>
    </message>
    <message>
        <source>Устройство не найдено ни на одном порту.</source>
        <translation>The device was not found on any port.</translation>
    </message>
    <message>
        <source>Другие порты:</source>
        <translation>Other ports:</translation>
    </message>
    <message>
        <source>нет доступа: устройство принадлежит группе %1</source>
        <translation>no access: the device belongs to the group %1</translation>
    </message>
    <message>
        <source>нет доступа: устройство доступно только владельцу %1</source>
        <translation>no access: only its owner %1 may use the device</translation>
    </message>
    <message>
        <source>занят другой программой: %1 (процесс %2)</source>
        <translation>in use by another program: %1 (process %2)</translation>
    </message>
    <message>
        <source>занят другой программой (процесс %1)</source>
        <translation>in use by another program (process %1)</translation>
    </message>
    <message>
        <source>занят другой программой</source>
        <translation>in use by another program</translation>
    </message>
    <message>
        <source>порта нет в системе</source>
        <translation>no such port</translation>
    </message>
    <message>
        <source>не отвечает</source>
        <translation>no answer</translation>
    </message>
    <message>
        <source>само передаёт данные: это другое устройство</source>
        <translation>sends data of its own: another device</translation>
    </message>
    <message>
        <source>не открывается: %1</source>
        <translation>cannot be opened: %1</translation>
    </message>
    <message>
        <source>ответ не от устройства</source>
        <translation>the answer is not the device&apos;s</translation>
    </message>
</context>
<context>
    <name>Devsim</name>
    <message>
        <source>Изображает настраиваемое USB-устройство на псевдотерминале. Первая
напечатанная строка — путь к терминалу; откройте его в конфигураторе как имя
порта (абсолютный путь берётся как есть). Когда устройство возвращается после
пропажи, новый путь печатается ещё одной строкой.

Устройство отвечает:
  опознание  FF FF 01 01 00          байтом своей версии
  чтение     FF FF 01 02 + 151 байт  151 байтом своей конфигурации
  запись     FF FF 01 03 + 151 байт  сохраняя байты 4..154 и отвечая 00,
                                     или 01 (ничего не сохраняя), если
                                     последний байт — не XOR байтов 0..153
Конфигурация начинается как 151 нулевой байт, если --state не называет файл,
где она есть. Пока установлен бит 0 первого байта конфигурации (передавать
данные шины в последовательный порт), за каждым ответом следует пакет шины
(когда пройдёт время пакета на шине, 6,9 мс, если следующий запрос не придёт
раньше) и пакет отправляется каждые --bus-interval миллисекунд, пока
устройство простаивает; с --random-bus пакеты приходят в случайные моменты.
С --bus-replay устройство вместо этого проигрывает по кругу запись
загруженной шины: пакет за пакетом, каждый байт — когда он пришёл с шины
(9600 бод 8E1, 1,146 мс на байт); запрос, пришедший во время пакета,
получает ответ после последнего байта этого пакета, и проигрывание
продолжается после ответа.

Числа могут быть десятичными или шестнадцатеричными с 0x. Программа работает,
пока её не прервут (Ctrl+C) или не завершат.</source>
        <translation>Plays the configurable USB device on a pseudo-terminal. The first line
printed is the path of the terminal; open it in the configurator as the
port name (an absolute path is used as it is). Whenever the device comes
back after vanishing, the new path is printed as a further line.

The device answers:
  identify  FF FF 01 01 00          with its version byte
  read      FF FF 01 02 + 151 bytes with the 151 bytes of its configuration
  write     FF FF 01 03 + 151 bytes by storing bytes 4..154 and answering 00,
                                    or 01 (storing nothing) when the last
                                    byte is not the XOR of bytes 0..153
The configuration starts as 151 zero bytes unless --state names a file that
holds one. While bit 0 of the configuration&apos;s first byte (pass bus data to
the serial port) is set, a bus packet follows every reply (once a packet&apos;s
time on the bus, 6.9 ms, has passed, unless the next request comes first)
and is sent every --bus-interval milliseconds while the device is idle; with
--random-bus the packets come at random moments instead. With --bus-replay
the device plays a capture of a busy bus instead, in a loop: packet after
packet, each byte once it has come in off the bus (9600 baud 8E1, 1.146 ms a
byte); a request that comes in during a packet is answered after that
packet&apos;s last byte, and the replay goes on after the reply.

Numbers may be decimal or hexadecimal with 0x. The program runs until it is
interrupted (Ctrl+C) or terminated.</translation>
    </message>
    <message>
        <source>запись шины %1 не читается: %2</source>
        <translation>cannot read the bus capture %1: %2</translation>
    </message>
    <message>
        <source>запись шины %1 больше 1 МиБ</source>
        <translation>the bus capture %1 is larger than 1 MiB</translation>
    </message>
    <message>
        <source>запись шины %1 пуста</source>
        <translation>the bus capture %1 is empty</translation>
    </message>
    <message>
        <source>Ещё и сделать PATH символьной ссылкой на терминал; она следует за устройством, когда оно возвращается. PATH не должен существовать или должен быть ссылкой, оставленной устройством.</source>
        <translation>Also make PATH a symbolic link to the terminal; it follows the device when it comes back. PATH must not exist, or be a link that a device left.</translation>
    </message>
    <message>
        <source>--link: нужен путь</source>
        <translation>--link needs a path</translation>
    </message>
    <message>
        <source>Хранить конфигурацию в FILE (151 байт; для начала принимается и файл конфигурации из 155 байт) — обычном файле, доступном для записи.</source>
        <translation>Keep the configuration in FILE (151 bytes; a 155-byte configuration file is accepted to start from), a regular file that may be written.</translation>
    </message>
    <message>
        <source>--state: нужен файл</source>
        <translation>--state needs a file</translation>
    </message>
    <message>
        <source>Ответ на опознание, 0..255 (по умолчанию 1); 0 и 255 изображают устройство, отвечающее неправильно.</source>
        <translation>Identify answer, 0..255 (default 1); 0 and 255 play a device that answers wrongly.</translation>
    </message>
    <message>
        <source>--version: нужно число 0..255</source>
        <translation>--version needs a number 0..255</translation>
    </message>
    <message>
        <source>Ничего не отвечать.</source>
        <translation>Answer nothing.</translation>
    </message>
    <message>
        <source>Отправлять только первые N байт каждого ответа.</source>
        <translation>Send only the first N bytes of every reply.</translation>
    </message>
    <message>
        <source>--short: нужно число байт</source>
        <translation>--short needs a byte count</translation>
    </message>
    <message>
        <source>Отправлять эти байты после каждого ответа (например, 55AA).</source>
        <translation>Send these bytes after every reply (e.g. 55AA).</translation>
    </message>
    <message>
        <source>--extra: нужны шестнадцатеричные байты, например 55AA</source>
        <translation>--extra needs hexadecimal bytes, e.g. 55AA</translation>
    </message>
    <message>
        <source>Ждать MS миллисекунд перед каждым ответом.</source>
        <translation>Wait MS milliseconds before every reply.</translation>
    </message>
    <message>
        <source>--delay: нужны миллисекунды</source>
        <translation>--delay needs milliseconds</translation>
    </message>
    <message>
        <source>Отвечать на каждую запись байтом состояния N.</source>
        <translation>Answer every write with status byte N.</translation>
    </message>
    <message>
        <source>--write-status: нужно число 0..255</source>
        <translation>--write-status needs a number 0..255</translation>
    </message>
    <message>
        <source>Период пакетов шины (по умолчанию 250; 0 — только после ответов).</source>
        <translation>Bus packet period (default 250; 0: only after replies).</translation>
    </message>
    <message>
        <source>--bus-interval: нужны миллисекунды</source>
        <translation>--bus-interval needs milliseconds</translation>
    </message>
    <message>
        <source>Пакеты шины в случайные моменты, выбранные по SEED (одно и то же SEED даёт одни и те же моменты): в простое — в среднем каждые --bus-interval миллисекунд, и прямо перед половиной ответов.</source>
        <translation>Bus packets at random moments, drawn from SEED (the same seed gives the same draws): while idle, on average every --bus-interval milliseconds, and right before half of the replies.</translation>
    </message>
    <message>
        <source>--random-bus: нужно SEED, число</source>
        <translation>--random-bus needs a seed, a number</translation>
    </message>
    <message>
        <source>С --random-bus или --bus-replay: ещё и пакет внутри половины ответов, в случайном месте.</source>
        <translation>With --random-bus or --bus-replay: also a packet inside half of the replies, at a random place.</translation>
    </message>
    <message>
        <source>Целый пакет шины (с --bus-replay — следующий из записи) между каждым запросом и ответом на него.</source>
        <translation>A whole bus packet (with --bus-replay the replay&apos;s next one) between every request and its reply.</translation>
    </message>
    <message>
        <source>Проигрывать по кругу FILE — сырые байты записанной шины (в формате, который сохраняет монитор; не больше 1 МиБ); с --random-bus SEED выбирает паузы и пакет перед половиной ответов.</source>
        <translation>Replay FILE, the raw bytes of a bus as recorded (the format the monitor saves; at most 1 MiB), in a loop; with --random-bus the seed draws the pauses and a packet before half of the replies.</translation>
    </message>
    <message>
        <source>--bus-replay: нужен файл</source>
        <translation>--bus-replay needs a file</translation>
    </message>
    <message>
        <source>Пауза между двумя проигрываемыми пакетами в миллисекундах, равномерно из MIN..MAX (по умолчанию 0 — вплотную).</source>
        <translation>Pause between two replayed packets, in milliseconds, drawn evenly from MIN..MAX (default 0: back to back).</translation>
    </message>
    <message>
        <source>--bus-gap: нужны миллисекунды, MIN или MIN-MAX (например, 0-20)</source>
        <translation>--bus-gap needs milliseconds, MIN or MIN-MAX (e.g. 0-20)</translation>
    </message>
    <message>
        <source>Отвечать на записи как обычно, но ничего не сохранять.</source>
        <translation>Answer writes as usual but store nothing.</translation>
    </message>
    <message>
        <source>Во время первого ответа пропасть после N его байт (терминал закрывается, и его путь исчезает).</source>
        <translation>During the first reply, vanish after N of its bytes (the terminal is closed and its path disappears).</translation>
    </message>
    <message>
        <source>--vanish-after: нужно число байт</source>
        <translation>--vanish-after needs a byte count</translation>
    </message>
    <message>
        <source>После пропажи вернуться через MS миллисекунд на новом терминале (по умолчанию — не возвращаться).</source>
        <translation>After vanishing, come back MS milliseconds later on a new terminal (default: stay gone).</translation>
    </message>
    <message>
        <source>--reappear-after: нужны миллисекунды</source>
        <translation>--reappear-after needs milliseconds</translation>
    </message>
    <message>
        <source>Отправлять и принимать каждый байт со скоростью линии, 19200 бод 8N1 (520,8 мкс на байт).</source>
        <translation>Send and receive every byte at the line rate, 19200 baud 8N1 (520.8 us a byte).</translation>
    </message>
    <message>
        <source>Описывать каждый запрос и ответ в стандартном потоке ошибок.</source>
        <translation>Describe every request and reply on standard error.</translation>
    </message>
    <message>
        <source>--lang принимает ru или en</source>
        <translation>--lang takes ru or en</translation>
    </message>
    <message>
        <source>Подробнее: tavrel-devsim --help</source>
        <translation>Try --help.</translation>
    </message>
    <message>
        <source>Показать этот текст.</source>
        <translation>Show this text.</translation>
    </message>
    <message>
        <source>Напечатать имя и версию программы.</source>
        <translation>Print the program&apos;s name and version.</translation>
    </message>
    <message>
        <source>неизвестный параметр %1</source>
        <translation>unknown option %1</translation>
    </message>
</context>
<context>
    <name>ErrnoText</name>
    <message>
        <source>Нет такого файла или каталога</source>
        <translation>No such file or directory</translation>
    </message>
    <message>
        <source>Отказано в доступе</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>Операция не позволена</source>
        <translation>Operation not permitted</translation>
    </message>
    <message>
        <source>Это каталог</source>
        <translation>Is a directory</translation>
    </message>
    <message>
        <source>Это не каталог</source>
        <translation>Not a directory</translation>
    </message>
    <message>
        <source>На устройстве не осталось свободного места</source>
        <translation>No space left on device</translation>
    </message>
    <message>
        <source>Файловая система доступна только для чтения</source>
        <translation>Read-only file system</translation>
    </message>
    <message>
        <source>Файл существует</source>
        <translation>File exists</translation>
    </message>
    <message>
        <source>Устройство или ресурс занято</source>
        <translation>Device or resource busy</translation>
    </message>
    <message>
        <source>Ошибка ввода/вывода</source>
        <translation>Input/output error</translation>
    </message>
    <message>
        <source>Нет такого устройства или адреса</source>
        <translation>No such device or address</translation>
    </message>
    <message>
        <source>Нет такого устройства</source>
        <translation>No such device</translation>
    </message>
    <message>
        <source>Слишком много уровней символьных ссылок</source>
        <translation>Too many levels of symbolic links</translation>
    </message>
    <message>
        <source>Слишком длинное имя файла</source>
        <translation>File name too long</translation>
    </message>
    <message>
        <source>Обрыв канала</source>
        <translation>Broken pipe</translation>
    </message>
    <message>
        <source>Ресурс временно недоступен</source>
        <translation>Resource temporarily unavailable</translation>
    </message>
    <message>
        <source>Текстовый файл занят</source>
        <translation>Text file busy</translation>
    </message>
    <message>
        <source>Слишком много открытых файлов</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>Слишком много открытых файлов в системе</source>
        <translation>Too many open files in system</translation>
    </message>
    <message>
        <source>Файл слишком велик</source>
        <translation>File too large</translation>
    </message>
    <message>
        <source>Превышена квота диска</source>
        <translation>Disk quota exceeded</translation>
    </message>
    <message>
        <source>Недопустимый аргумент</source>
        <translation>Invalid argument</translation>
    </message>
    <message>
        <source>Прерван системный вызов</source>
        <translation>Interrupted system call</translation>
    </message>
    <message>
        <source>Невозможно выделить память</source>
        <translation>Cannot allocate memory</translation>
    </message>
    <message>
        <source>Неверная ссылка между устройствами</source>
        <translation>Invalid cross-device link</translation>
    </message>
    <message>
        <source>Каталог не пуст</source>
        <translation>Directory not empty</translation>
    </message>
    <message>
        <source>Неправильный дескриптор файла</source>
        <translation>Bad file descriptor</translation>
    </message>
    <message>
        <source>Неприменимый к данному устройству ioctl</source>
        <translation>Inappropriate ioctl for device</translation>
    </message>
    <message>
        <source>Время ожидания соединения истекло</source>
        <translation>Connection timed out</translation>
    </message>
</context>
<context>
    <name>FileKinds</name>
    <message>
        <source>устройство</source>
        <translation>a device</translation>
    </message>
    <message>
        <source>каталог</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>канал</source>
        <translation>a pipe</translation>
    </message>
    <message>
        <source>обычный файл</source>
        <translation>a regular file</translation>
    </message>
    <message>
        <source>символьное устройство</source>
        <translation>a character device</translation>
    </message>
    <message>
        <source>блочное устройство</source>
        <translation>a block device</translation>
    </message>
    <message>
        <source>сокет</source>
        <translation>a socket</translation>
    </message>
    <message>
        <source>особый файл</source>
        <translation>a file of another kind</translation>
    </message>
</context>
<context>
    <name>FileTexts</name>
    <message>
        <source>Это не обычный файл, а %1</source>
        <translation>This is not a regular file but %1</translation>
    </message>
    <message>
        <source>Ссылка ведёт к несуществующему файлу</source>
        <translation>The link points to a file that does not exist</translation>
    </message>
    <message>
        <source>Имя файла нельзя передать системе без искажений</source>
        <translation>The file name cannot be passed to the system unchanged</translation>
    </message>
    <message>
        <source>Не удаётся сохранить владельца и группу файла: %1</source>
        <translation>Cannot keep the file&apos;s owner and group: %1</translation>
    </message>
    <message>
        <source>Файл только для чтения</source>
        <translation>The file is read-only</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>Язык программы: ru (русский) или en (английский); без него решает язык системы.</source>
        <translation>The language to speak: ru (Russian) or en (English); without it the system&apos;s language decides.</translation>
    </message>
</context>
<context>
    <name>MessageModel</name>
    <message>
        <source>Шум: байты, из которых не сложился пакет</source>
        <translation>Noise: bytes that made no packet</translation>
    </message>
    <message>
        <source>Сообщение пришло один раз</source>
        <translation>The message came once</translation>
    </message>
    <message>
        <source>Предыдущие данные: %1</source>
        <translation>Previous data: %1</translation>
    </message>
    <message>
        <source>%1 байт</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>От</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Кому</source>
        <translation>To</translation>
    </message>
    <message>
        <source>Тип сообщения: первый байт данных</source>
        <translation>Message type: the first data byte</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Meaning</translation>
    </message>
    <message>
        <source>Сколько раз пришло сообщение</source>
        <translation>How many times the message came</translation>
    </message>
    <message>
        <source>Количество</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>Средний интервал между двумя такими сообщениями, мс</source>
        <translation>Mean interval between two of these messages, ms</translation>
    </message>
    <message>
        <source>Ср. интервал, мс</source>
        <translation>Mean interval, ms</translation>
    </message>
    <message>
        <source>Интервал между двумя последними такими сообщениями, мс</source>
        <translation>Interval between the latest two of these messages, ms</translation>
    </message>
    <message>
        <source>Посл. интервал, мс</source>
        <translation>Last interval, ms</translation>
    </message>
    <message>
        <source>Когда сообщение пришло в последний раз, с</source>
        <translation>When the message last came, s</translation>
    </message>
    <message>
        <source>Последнее, с</source>
        <translation>Last seen, s</translation>
    </message>
    <message>
        <source>Данные последнего сообщения; изменившиеся с предыдущего байты выделены</source>
        <translation>The data of the latest message; the bytes changed since the one before are marked</translation>
    </message>
    <message>
        <source>Данные</source>
        <translation>Data</translation>
    </message>
</context>
<context>
    <name>MessageTable</name>
    <message>
        <source>ОТ</source>
        <translation>FROM</translation>
    </message>
    <message>
        <source>КОМУ</source>
        <translation>TO</translation>
    </message>
    <message>
        <source>ТИП</source>
        <translation>TYPE</translation>
    </message>
    <message>
        <source>СКОЛЬКО</source>
        <translation>COUNT</translation>
    </message>
    <message>
        <source>СРЕДН. мс</source>
        <translation>MEAN ms</translation>
    </message>
    <message>
        <source>ПОСЛ. мс</source>
        <translation>LAST ms</translation>
    </message>
    <message>
        <source>БЫЛО, с</source>
        <translation>SEEN s</translation>
    </message>
    <message>
        <source>ДАННЫЕ</source>
        <translation>DATA</translation>
    </message>
    <message>
        <source>ЗНАЧЕНИЕ</source>
        <translation>MEANING</translation>
    </message>
    <message>
        <source>%1 байт, серий: %2</source>
        <translation>%1 bytes, runs: %2</translation>
    </message>
    <message>
        <source>ещё %1 пакетов сообщений сверх %2 посчитаны, но в таблицу не вошли</source>
        <translation>%1 packets of further messages, past %2, are counted but not listed</translation>
    </message>
    <message>
        <source>%1 с  пакетов: %2  сообщений: %3</source>
        <translation>%1 s  %2 packets  %3 messages</translation>
    </message>
    <message>
        <source>  (ещё %1 строк не поместились на экране)</source>
        <translation>  (%1 more rows than the terminal shows)</translation>
    </message>
    <message>
        <source>  Ctrl+C — конец</source>
        <translation>  Ctrl+C ends</translation>
    </message>
</context>
<context>
    <name>OutputFunctions</name>
    <message>
        <source>Всегда 0</source>
        <translation>Always 0</translation>
    </message>
    <message>
        <source>Всегда 1</source>
        <translation>Always 1</translation>
    </message>
    <message>
        <source>Num Lock</source>
        <translation>Num Lock</translation>
    </message>
    <message>
        <source>Caps Lock</source>
        <translation>Caps Lock</translation>
    </message>
    <message>
        <source>Scroll Lock</source>
        <translation>Scroll Lock</translation>
    </message>
    <message>
        <source>Активность IBUS</source>
        <translation>IBUS activity</translation>
    </message>
    <message>
        <source>Принят пакет IBUS</source>
        <translation>IBUS packet received</translation>
    </message>
    <message>
        <source>Мигание</source>
        <translation>Blinking</translation>
    </message>
</context>
<context>
    <name>PortDiscovery</name>
    <message>
        <source>№ %1</source>
        <translation>S/N %1</translation>
    </message>
</context>
<context>
    <name>PortTexts</name>
    <message>
        <source>это %1</source>
        <translation>it is %1</translation>
    </message>
    <message>
        <source>%1 не является последовательным портом</source>
        <translation>%1 is not a serial port</translation>
    </message>
    <message>
        <source>Порт уже открыт этой программой</source>
        <translation>The port is already open in this program</translation>
    </message>
    <message>
        <source>Порт занят другой программой (процесс %1)</source>
        <translation>The port is in use by another program (process %1)</translation>
    </message>
    <message>
        <source>Порт занят другой программой (%1, процесс %2)</source>
        <translation>The port is in use by another program (%1, process %2)</translation>
    </message>
    <message>
        <source>%1 (устройство принадлежит группе %2)</source>
        <translation>%1 (the device belongs to the group %2)</translation>
    </message>
    <message>
        <source>%1 (устройство доступно только владельцу %2)</source>
        <translation>%1 (only its owner %2 may use the device)</translation>
    </message>
</context>
<context>
    <name>PortTrouble</name>
    <message>
        <source>Нет доступа к порту %1: вы (%2) уже в группе %3, которой принадлежит устройство, но этот сеанс начат до вступления в неё. Войдите в систему заново (выйдите из сеанса и войдите снова): группа действует только с нового входа.</source>
        <translation>No access to the port %1: you (%2) are in the group %3 that owns the device, but this session began before you joined it. Log in again (log out and back in): a group takes effect only from a new login.</translation>
    </message>
    <message>
        <source>Нет доступа к порту %1: устройство принадлежит группе %3, а вы (%2) в неё не входите. Вступите в группу командой</source>
        <translation>No access to the port %1: the device belongs to the group %3, and you (%2) are not in it. Join the group with</translation>
    </message>
    <message>
        <source>и войдите в систему заново (выйдите из сеанса и войдите снова): группа действует только с нового входа.</source>
        <translation>and log in again (log out and back in): a group takes effect only from a new login.</translation>
    </message>
    <message>
        <source>Нет доступа к порту %1: устройством может пользоваться только его владелец %2 (группа %3, права %4), вступление в группу не поможет.</source>
        <translation>No access to the port %1: only its owner %2 may use the device (group %3, mode %4), so joining a group does not help.</translation>
    </message>
    <message>
        <source>Дайте доступ к нему правилом udev, которое записывает команда</source>
        <translation>Give access to it with the udev rule that this command writes:</translation>
    </message>
    <message>
        <source>и подключите устройство заново.</source>
        <translation>and plug the device in again.</translation>
    </message>
    <message>
        <source>Дайте группе dialout доступ к нему правилом udev: строкой</source>
        <translation>Give the group dialout access to it with a udev rule, the line</translation>
    </message>
    <message>
        <source>в файле /etc/udev/rules.d/70-serial.rules, затем «sudo udevadm trigger»; вступите в группу dialout и войдите в систему заново.</source>
        <translation>in the file /etc/udev/rules.d/70-serial.rules, then &quot;sudo udevadm trigger&quot;; join the group dialout and log in again.</translation>
    </message>
    <message>
        <source>Порт %1 занят другой программой: %2 (процесс %3). Закройте её и подключитесь снова.</source>
        <translation>The port %1 is in use by another program: %2 (process %3). Close it and connect again.</translation>
    </message>
    <message>
        <source>Порт %1 занят другой программой (процесс %2). Закройте её и подключитесь снова.</source>
        <translation>The port %1 is in use by another program (process %2). Close it and connect again.</translation>
    </message>
    <message>
        <source>Порт %1 занят другой программой. Закройте программу, которая с ним работает (терминал, другой конфигуратор), и подключитесь снова.</source>
        <translation>The port %1 is in use by another program. Close the program that works with it (a terminal, another configurator) and connect again.</translation>
    </message>
    <message>
        <source>Порт %1 занят ModemManager (процесс %2).</source>
        <translation>The port %1 is in use by ModemManager (process %2).</translation>
    </message>
    <message>
        <source>Порт %1 занят другой программой; вероятно, это ModemManager.</source>
        <translation>The port %1 is in use by another program, most likely ModemManager.</translation>
    </message>
    <message>
        <source>Он проверяет каждое новое USB-устройство с последовательным портом, принимая его за модем, и держит порт несколько секунд после подключения. Подождите и подключитесь снова. Чтобы он больше не трогал это устройство, запишите правило udev командой</source>
        <translation>It probes every new USB device with a serial port, taking it for a modem, and holds the port for a few seconds after it is plugged in. Wait and connect again. To make it leave this device alone, write a udev rule with</translation>
    </message>
    <message>
        <source>Порта %1 нет в системе: устройство не подключено, или его кабель передаёт только питание, без данных. Подключите устройство кабелем с данными; его порт появится в списке сам.</source>
        <translation>There is no port %1: the device is not plugged in, or its cable carries only power, no data. Plug the device in with a data cable; its port appears in the list by itself.</translation>
    </message>
    <message>
        <source>Сейчас в системе нет ни одного USB-порта.</source>
        <translation>There is no USB serial port on this computer now.</translation>
    </message>
    <message>
        <source>Устройство на порту %1 не ответило на запрос версии: на этом порту другое устройство, или оно не отвечает. Выберите другой порт.</source>
        <translation>The device on the port %1 did not answer the version request: another device is on this port, or it does not answer. Choose another port.</translation>
    </message>
    <message>
        <source>Устройство на порту %1 само передаёт данные (как приёмник GPS или модем): это не устройство конфигуратора. Выберите другой порт.</source>
        <translation>The device on the port %1 sends data of its own (like a GPS receiver or a modem): it is not the configurator&apos;s device. Choose another port.</translation>
    </message>
</context>
<context>
    <name>Start</name>
    <message>
        <source>не удаётся открыть дисплей, окну негде показаться; без дисплея настраивайте устройство программой командной строки tavrel (tavrel --help)</source>
        <translation>no display could be opened, so the window has nowhere to show; without a display configure the device with the command-line tool tavrel (tavrel --help)</translation>
    </message>
</context>
<context>
    <name>StartLine</name>
    <message>
        <source>Предложить NAME в поле порта после последовательных портов системы (например, псевдотерминал имитатора устройства). Можно указать несколько раз.</source>
        <translation>Offer NAME in the port box after the system&apos;s serial ports (e.g. a simulated device&apos;s pseudo-terminal). May be repeated.</translation>
    </message>
    <message>
        <source>Настраивает клавиатурное устройство шины I-Bus: читает его конфигурацию через
последовательный порт, правит действия его выводов и кнопок шины, записывает
её обратно, сохраняет и загружает её файлом .tvr.</source>
        <translation>Configures the I-Bus keyboard device: reads its configuration over the
serial port, edits the actions of its pins and bus buttons, writes it back,
and saves and loads it as a .tvr file.</translation>
    </message>
    <message>
        <source>Файл конфигурации (.tvr), который загрузить при старте, как это сделала бы «Загрузить из файла».</source>
        <translation>A configuration file (.tvr) to load at start, as &quot;Load from file&quot; would.</translation>
    </message>
    <message>
        <source>--lang принимает ru или en</source>
        <translation>--lang takes ru or en</translation>
    </message>
    <message>
        <source>можно открыть только один FILE</source>
        <translation>only one FILE can be opened</translation>
    </message>
</context>
<context>
    <name>SupportReport</name>
    <message>
        <source>путь: %1</source>
        <translation>path: %1</translation>
    </message>
    <message>
        <source>порта нет в системе</source>
        <translation>no such port</translation>
    </message>
    <message>
        <source>владелец %1, группа %2, права %3; эта программа (%4): %5</source>
        <translation>owner %1, group %2, mode %3; this program (%4): %5</translation>
    </message>
    <message>
        <source>доступ есть</source>
        <translation>has access</translation>
    </message>
    <message>
        <source>доступа нет</source>
        <translation>has no access</translation>
    </message>
    <message>
        <source>держит: %1 (процесс %2)</source>
        <translation>held by: %1 (process %2)</translation>
    </message>
    <message>
        <source>держит: никто из видимых этой программе</source>
        <translation>held by: none that this program can see</translation>
    </message>
    <message>
        <source>ModemManager: %1</source>
        <translation>ModemManager: %1</translation>
    </message>
    <message>
        <source>работает</source>
        <translation>running</translation>
    </message>
    <message>
        <source>не работает</source>
        <translation>not running</translation>
    </message>
    <message>
        <source>USB: %1:%2, серийный номер %3, %4 %5</source>
        <translation>USB: %1:%2, serial number %3, %4 %5</translation>
    </message>
    <message>
        <source>USB: нет USB-устройства за портом</source>
        <translation>USB: no USB device behind the port</translation>
    </message>
    <message>
        <source>Не подключено: %1</source>
        <translation>Not connected: %1</translation>
    </message>
    <message>
        <source>От устройства получен не правильный отклик</source>
        <translation>The device gave a wrong answer</translation>
    </message>
    <message>
        <source>Отчёт tavrel %1, %2</source>
        <translation>tavrel report %1, %2</translation>
    </message>
    <message>
        <source>Система: %1, ядро %2 %3, %4; Qt %5</source>
        <translation>System: %1, kernel %2 %3, %4; Qt %5</translation>
    </message>
    <message>
        <source>Порты</source>
        <translation>Ports</translation>
    </message>
    <message>
        <source>нет ни одного порта</source>
        <translation>no port at all</translation>
    </message>
    <message>
        <source>Порт %1</source>
        <translation>Port %1</translation>
    </message>
    <message>
        <source>Устройство</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>версия %1</source>
        <translation>version %1</translation>
    </message>
    <message>
        <source>Конфигурация</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Ошибка при считывании конфигурации</source>
        <translation>Error reading the configuration</translation>
    </message>
    <message>
        <source>Шина, %1 с</source>
        <translation>Bus, %1 s</translation>
    </message>
    <message>
        <source>за это время с шины ничего не пришло</source>
        <translation>nothing came from the bus meanwhile</translation>
    </message>
    <message>
        <source>устройство пропало</source>
        <translation>the device is gone</translation>
    </message>
</context>
<context>
    <name>TBusMonitorForm</name>
    <message>
        <source>Монитор шины IBUS</source>
        <translation>IBUS Bus Monitor</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Фильтр:</source>
        <translation>Filter:</translation>
    </message>
    <message>
        <source>модуль (MFL), байты (3B 01) или слова значения</source>
        <translation>module (MFL), bytes (3B 01) or words of the meaning</translation>
    </message>
    <message>
        <source>Пакет:</source>
        <translation>Packet:</translation>
    </message>
    <message>
        <source>отправитель получатель данные, например MFL RAD 32 11</source>
        <translation>sender receiver data, e.g. MFL RAD 32 11</translation>
    </message>
    <message>
        <source>Отправить</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Монитор ждёт подключения к устройству</source>
        <translation>The monitor is waiting for a connection to the device</translation>
    </message>
    <message>
        <source>Монитор остановлен: соединение с устройством закрыто</source>
        <translation>Monitor stopped: the connection to the device was closed</translation>
    </message>
    <message>
        <source>Устройству нужны оба переключателя «Передавать данные...»: включите их и запишите конфигурацию, чтобы видеть шину и отправлять на неё</source>
        <translation>The device needs both &quot;Pass data...&quot; switches: turn them on and write the configuration to see the bus and send to it</translation>
    </message>
    <message>
        <source>Чтобы видеть шину, включите «Передавать данные шины IBUS в виртуальный последовательный порт» и запишите конфигурацию</source>
        <translation>To see the bus, turn on &quot;Pass data from the IBUS to the virtual serial port&quot; and write the configuration</translation>
    </message>
    <message>
        <source>Чтобы отправлять пакеты, включите «Передавать данные из виртуального последовательного порта в шину IBUS» и запишите конфигурацию</source>
        <translation>To send packets, turn on &quot;Pass data from the virtual serial port to the IBUS&quot; and write the configuration</translation>
    </message>
    <message>
        <source>Монитор остановлен: устройство пропало (отсоединено?). Главное окно остаётся подключённым, пока не нажата «Отключиться»</source>
        <translation>Monitor stopped: the device is gone (unplugged?). The main window stays connected until you click &quot;Disconnect&quot;</translation>
    </message>
    <message>
        <source>Пакетов: %1    шум: %2 байт    %3 байт/с</source>
        <translation>Packets: %1    noise: %2 bytes    %3 bytes/s</translation>
    </message>
    <message>
        <source>    хранятся последние %1 строк, более старых отброшено: %2</source>
        <translation>    keeping the latest %1 rows, older ones dropped: %2</translation>
    </message>
    <message>
        <source>    пауза: новые пакеты считаются, но не показываются</source>
        <translation>    paused: new packets are counted but not shown</translation>
    </message>
    <message>
        <source>Продолжить</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Не отправлено: %1</source>
        <translation>Not sent: %1</translation>
    </message>
    <message>
        <source>Не отправлено: монитор не подключён к устройству</source>
        <translation>Not sent: the monitor is not connected to the device</translation>
    </message>
    <message>
        <source>В конфигурации выключено «Передавать данные из виртуального последовательного порта в шину IBUS»: устройство не передаст пакет на шину. Всё равно отправить?</source>
        <translation>&quot;Pass data from the virtual serial port to the IBUS&quot; is off in the configuration: the device will not put the packet on the bus. Send it anyway?</translation>
    </message>
    <message>
        <source>Отправка пакета</source>
        <translation>Send Packet</translation>
    </message>
    <message>
        <source>Отправлено: %1</source>
        <translation>Sent: %1</translation>
    </message>
    <message>
        <source>Запись шины|*.cap;*.bin|Текст таблицы|*.txt|Все файлы|*.*</source>
        <translation>Bus capture|*.cap;*.bin|Table text|*.txt|All files|*.*</translation>
    </message>
    <message>
        <source>Сохранить запись шины</source>
        <translation>Save Bus Capture</translation>
    </message>
    <message>
        <source>Ошибка при сохранении записи шины</source>
        <translation>Error saving the bus capture</translation>
    </message>
    <message>
        <source>Запись шины сохранена: %1</source>
        <translation>Bus capture saved: %1</translation>
    </message>
    <message>
        <source>Пакеты</source>
        <translation>Packets</translation>
    </message>
    <message>
        <source>По сообщениям</source>
        <translation>By message</translation>
    </message>
    <message>
        <source>Таблица сообщений|*.txt|Все файлы|*.*</source>
        <translation>Message table|*.txt|All files|*.*</translation>
    </message>
    <message>
        <source>Сохранить таблицу сообщений</source>
        <translation>Save Message Table</translation>
    </message>
    <message>
        <source>Ошибка при сохранении таблицы сообщений</source>
        <translation>Error saving the message table</translation>
    </message>
    <message>
        <source>Таблица сообщений сохранена: %1</source>
        <translation>Message table saved: %1</translation>
    </message>
    <message>
        <source>Не отправлено: %1: устройство не принимает данные</source>
        <translation>Not sent: %1: the device does not take what is sent</translation>
    </message>
</context>
<context>
    <name>TButtonTestForm</name>
    <message>
        <source>Проверка кнопок</source>
        <translation>Button test</translation>
    </message>
    <message>
        <source>Нажимайте кнопки: клавиши, которые получает компьютер, появляются здесь. Рабочий стол, который сам забирает мультимедийные клавиши (громкость), может не передать их этому окну.</source>
        <translation>Press the buttons: the keys the computer receives appear here. A desktop that takes media keys for itself (volume) may keep them from this window.</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Кнопки шины (+ - &gt; &lt;) появятся здесь, когда главное окно подключится к устройству</source>
        <translation>The bus buttons (+ - &gt; &lt;) appear here once the main window is connected to the device</translation>
    </message>
    <message>
        <source>Чтобы видеть кнопки шины, включите «Передавать данные шины IBUS в виртуальный последовательный порт» и запишите конфигурацию</source>
        <translation>To see the bus buttons, turn on &quot;Pass data from the IBUS to the virtual serial port&quot; and write the configuration</translation>
    </message>
    <message>
        <source>клавиатура</source>
        <translation>keyboard</translation>
    </message>
    <message>
        <source>Клавиша, которой не даёт ни одно действие (%1, код %2)</source>
        <translation>A key that no action gives (%1, code %2)</translation>
    </message>
    <message>
        <source> или </source>
        <translation> or </translation>
    </message>
    <message>
        <source>нет строки</source>
        <translation>no row</translation>
    </message>
    <message>
        <source>шина</source>
        <translation>bus</translation>
    </message>
    <message>
        <source>нет действия</source>
        <translation>no action</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Не подключено</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>Ошибка при загрузке конфигурации</source>
        <translation>Error loading the configuration</translation>
    </message>
    <message>
        <source>Ошибка при сохранении конфигурации</source>
        <translation>Error saving the configuration</translation>
    </message>
    <message>
        <source>Файлы конфигурации|*.tvr|Все файлы|*.*</source>
        <translation>Configuration files|*.tvr|All files|*.*</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Pin</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Действие</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Передавать данные шины IBUS </source>
        <translation>Pass data from the IBUS</translation>
    </message>
    <message>
        <source>в виртуальный последовательный порт</source>
        <translation>to the virtual serial port</translation>
    </message>
    <message>
        <source>Передавать данные из виртуального</source>
        <translation>Pass data from the virtual</translation>
    </message>
    <message>
        <source>последовательного порта в шину IBUS</source>
        <translation>serial port to the IBUS</translation>
    </message>
    <message>
        <source>Повторить поиск</source>
        <translation>Search again</translation>
    </message>
    <message>
        <source>Подключиться</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Отключиться</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Прочитать</source>
        <translation>Read from device</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write to device</translation>
    </message>
    <message>
        <source>Загрузить из файла</source>
        <translation>Load from file</translation>
    </message>
    <message>
        <source>Сохранить в файл</source>
        <translation>Save to file</translation>
    </message>
    <message>
        <source>Сохранить конфигурацию клавиш</source>
        <translation>Save the key configuration</translation>
    </message>
    <message>
        <source>Успех</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Конфигурация загружена успешно</source>
        <translation>Configuration loaded successfully</translation>
    </message>
    <message>
        <source>Формат файла не соответсвует</source>
        <translation>The file does not have the expected format</translation>
    </message>
    <message>
        <source>Перезаписать имеющийся файл %1?</source>
        <translation>Replace the existing file %1?</translation>
    </message>
    <message>
        <source>Файл уже существует</source>
        <translation>File already exists</translation>
    </message>
    <message>
        <source>Конфигурация успешно сохранена</source>
        <translation>Configuration saved successfully</translation>
    </message>
    <message>
        <source>Конфигурация изменена и не сохранена. Сохранить её в файл?</source>
        <translation>The configuration has changes that are not saved. Save it to a file?</translation>
    </message>
    <message>
        <source>Монитор шины</source>
        <translation>Bus monitor</translation>
    </message>
    <message>
        <source>Проверка кнопок</source>
        <translation>Button test</translation>
    </message>
    <message>
        <source>Подключено, версия: %1</source>
        <translation>Connected, firmware version %1</translation>
    </message>
    <message>
        <source>Не подключено: %1</source>
        <translation>Not connected: %1</translation>
    </message>
    <message>
        <source>От устройства получен не правильный отклик</source>
        <translation>The device gave a wrong answer</translation>
    </message>
    <message>
        <source>Конфигурация считана успешно</source>
        <translation>Configuration read successfully</translation>
    </message>
    <message>
        <source>Ошибка при считывании конфигурации</source>
        <translation>Error reading the configuration</translation>
    </message>
    <message>
        <source>Конфигурация записана успешно</source>
        <translation>Configuration written successfully</translation>
    </message>
    <message>
        <source>Ошибка во время записи конфигурации</source>
        <translation>Error writing the configuration</translation>
    </message>
    <message>
        <source>Найти устройство</source>
        <translation>Find device</translation>
    </message>
    <message>
        <source>Нет ни одного USB-порта: устройство не подключено, или его кабель передаёт только питание, без данных. Подключите устройство кабелем с данными; его порт появится в списке сам.</source>
        <translation>There is no USB serial port: the device is not plugged in, or its cable carries only power, no data. Plug the device in with a data cable; its port appears in the list by itself.</translation>
    </message>
    <message>
        <source>Сохранить отчёт</source>
        <translation>Save report</translation>
    </message>
    <message>
        <source>Текстовые файлы|*.txt|Все файлы|*.*</source>
        <translation>Text files|*.txt|All files|*.*</translation>
    </message>
    <message>
        <source>Ошибка при сохранении отчёта</source>
        <translation>Error saving the report</translation>
    </message>
    <message>
        <source>Отчёт сохранён: %1</source>
        <translation>Report saved: %1</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Выберите действие</source>
        <translation>Choose an action</translation>
    </message>
    <message>
        <source>Нет действия</source>
        <translation>No action</translation>
    </message>
    <message>
        <source>Модификаторы</source>
        <translation>Modifiers</translation>
    </message>
    <message>
        <source>Применить</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Несколько модификаторов: Ctrl+щелчок добавляет строку или снимает её,
Shift+щелчок выбирает строки подряд, касание на сенсорном экране
добавляет или снимает строку; с клавиатуры: Ctrl+стрелки и Ctrl+Пробел</source>
        <translation>Several modifiers: Ctrl+click adds a row or removes it,
Shift+click selects the rows in between, a tap on a touch screen
adds or removes a row; from the keyboard: Ctrl+arrows and Ctrl+Space</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>Назначение выхода</source>
        <translation>Output function</translation>
    </message>
    <message>
        <source>Инвертировать</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>Применить</source>
        <translation>Apply</translation>
    </message>
</context>
<context>
    <name>TUsageSearchBox</name>
    <message>
        <source>Поиск по имени или номеру</source>
        <translation>Search by name or number</translation>
    </message>
</context>
<context>
    <name>Usage</name>
    <message>
        <source>за 3 секунды ничего не пришло. Устройство передаёт шину в свой последовательный
порт только при включённом в его конфигурации «Передавать данные шины IBUS в
виртуальный последовательный порт»: `tavrel set FILE ibus2cdc on`, затем
`tavrel write PORT FILE`.</source>
        <translation>nothing has arrived for 3 seconds. The device passes the bus to its serial port only
while &quot;Pass data from the IBUS to the virtual serial port&quot; is on in its
configuration: `tavrel set FILE ibus2cdc on`, then `tavrel write PORT FILE`.</translation>
    </message>
    <message>
        <source>устройство отправляет полученное в шину только при включённом в его
конфигурации «Передавать данные из виртуального последовательного порта в
шину IBUS»: `tavrel set FILE cdc2ibus on`, затем `tavrel write PORT FILE`.</source>
        <translation>the device puts what it receives on the bus only while &quot;Pass data from the
virtual serial port to the IBUS&quot; is on in its configuration:
`tavrel set FILE cdc2ibus on`, then `tavrel write PORT FILE`.</translation>
    </message>
    <message>
        <source>Использование: tavrel ports [--long]

Показывает последовательные порты, которые предлагает поле порта
конфигуратора, по одному в строке, в порядке системы.

  --long     ещё и то, что система знает о каждом порте, столбцами: имя,
             номера производителя и изделия USB (VID:PID), серийный номер,
             производитель и изделие (в Windows — имя из диспетчера
             устройств); - где она ничего не знает. Порт с производителем и
             серийным номером устройства — его порт, какой бы номер ему ни
             дала система.
</source>
        <translation>Usage: tavrel ports [--long]

Lists the serial ports that the configurator&apos;s port box offers, one a
line, in the system&apos;s order.

  --long     also what the system knows of each port, in columns: the
             name, the USB vendor and product numbers (VID:PID), the
             serial number, the maker and the product (on Windows the
             name the device manager shows); - where it knows none.
             The port with the device&apos;s maker and serial number is the
             device&apos;s, whichever number the system gave it.
</translation>
    </message>
    <message>
        <source>Использование: tavrel identify PORT

Открывает PORT так же, как «Подключиться» конфигуратора (19200 бод, 8N1,
без управления потоком), запрашивает версию прошивки устройства и печатает
`version N`. Завершается с ошибкой, если порт не открывается или устройство
отвечает неправильно.
</source>
        <translation>Usage: tavrel identify PORT

Opens PORT as the configurator&apos;s &quot;Connect&quot; does (19200 baud, 8N1,
no flow control), asks the device for its firmware version and prints
`version N`. Fails when the port cannot be opened or the device answers
wrongly.
</translation>
    </message>
    <message>
        <source>Использование: tavrel read PORT FILE

Подключается к устройству на PORT, читает его конфигурацию в свежий
начальный образ и сохраняет её как FILE (155 байт). FILE заменяется только
тогда, когда пришла вся конфигурация; он пишется через временный файл,
поэтому существующий FILE никогда не остаётся записанным наполовину, и
сохраняет своего владельца, группу и права. FILE - вместо этого пишет
155 байт в стандартный вывод.
</source>
        <translation>Usage: tavrel read PORT FILE

Connects to the device on PORT, reads its configuration into a fresh
start image and saves it as FILE (155 bytes). FILE is replaced only when
the whole configuration arrived; it is written through a temporary file,
so an existing FILE is never left half-written, and it keeps its owner,
group and mode. FILE - writes the 155 bytes to standard output instead.
</translation>
    </message>
    <message>
        <source>Использование: tavrel write PORT FILE [--verify]

Загружает FILE (в нём должно быть 155 байт или больше, начиная с FF FF 01;
- читает стандартный ввод), подключается к устройству на PORT и записывает
конфигурацию. Успех — только когда устройство отвечает состоянием 00 и
прочитанная обратно конфигурация содержит записанные байты.

  --verify   если в устройстве другое, назвать первую ячейку, которая
             отличается (код выхода 1), а при успехе напечатать &quot;verified&quot;.
</source>
        <translation>Usage: tavrel write PORT FILE [--verify]

Loads FILE (it must be 155 bytes or more, starting FF FF 01; - reads
standard input), connects to the device on PORT and writes the
configuration. Succeeds only when the device answers with status 00
and the configuration read back from it holds the bytes written.

  --verify   when the device holds something else, name the first slot
             that differs (exit status 1), and print &quot;verified&quot; on success.
</translation>
    </message>
    <message>
        <source>Использование: tavrel show FILE [--json]

Печатает по строке на каждую строку FILE (- читает стандартный ввод) в
порядке окна (B4 ... D7, затем кнопки шины + - &gt; &lt;): имя строки, табуляция,
`in`, `out` или `bus`, табуляция и текст строки точно как в окне; затем
строки `ibus2cdc` и `cdc2ibus`, каждая с табуляцией и `on` или `off`.

  --json     то же одним объектом JSON, с разобранными значениями каждой
             строки, всем образом в шестнадцатеричном виде и, если в FILE
             есть байты после 155-го, ими как &quot;tail&quot; (не больше 256 КиБ).
</source>
        <translation>Usage: tavrel show FILE [--json]

Prints one line per row of FILE (- reads standard input) in the window&apos;s
order (B4 ... D7, then the bus buttons + - &gt; &lt;): the row name, a tab, `in`,
`out` or `bus`, a tab, and the row&apos;s text exactly as the window shows it;
then the lines `ibus2cdc` and `cdc2ibus`, each with a tab and `on` or `off`.

  --json     the same as one JSON object, with the decoded values of each
             row, the whole image in hexadecimal and, when FILE has bytes
             after its 155th, those as &quot;tail&quot; (256 KiB of them at most).
</translation>
    </message>
    <message>
        <source>Использование: tavrel set FILE ROW VALUE...
       tavrel set FILE SWITCH on|off

Меняет одну строку или переключатель FILE и сохраняет его. Все байты, которых
изменение не касается, остаются как были, включая байты после 155-го, а
файл сохраняет владельца, группу и права.

ROW — вывод B4 B5 B6 B7 C2 C4 C5 C6 C7 D0 D1 D4 D5 D6 D7 или кнопка шины
+ - &gt; &lt; (также словами plus minus next prev). SWITCH — ibus2cdc или cdc2ibus.
Регистр не важен.

VALUE:
  none                       нет действия (вывод становится входом)
  key KEY [MOD...]           клавиша с модификаторами (вывод становится входом)
  consumer USAGE             код consumer (мультимедиа) (вывод становится входом)
  out FUNC [invert]          вывод становится выходом с этой функцией
  out | in                   только сменить направление вывода; ячейка сохраняет байты

KEY — клавиатурный код 0..255 (десятичный или шестнадцатеричный с 0x) или его
имя из списка: &quot;Keyboard F1&quot; или F1, &quot;Keyboard a and A&quot; или a. USAGE —
0..65535 или имя consumer, например &quot;Volume Increment&quot;. Имена можно не
заключать в кавычки. MOD — имя модификатора (&quot;Left Shift&quot;, LeftShift,
lshift, ralt, rgui, ctrl, shift, alt, gui), несколько можно соединить через
+, или битовая маска 0..255. FUNC — 0..255 или функция: always0, always1,
numlock, capslock, scrolllock, ibusactivity, ibuspacket, blink (или имена из
окна). Направление D7 менять нельзя, как и в окне: оно остаётся таким, как в
FILE, и D7 принимает только значения этого направления.

Примеры:
  tavrel set car.tvr B4 key a lshift
  tavrel set car.tvr + consumer Volume Increment
  tavrel set car.tvr C2 out capslock invert
  tavrel set car.tvr ibus2cdc on
</source>
        <translation>Usage: tavrel set FILE ROW VALUE...
       tavrel set FILE SWITCH on|off

Changes one row or switch of FILE and saves it. Every byte the change does
not concern stays as it was, those after the 155th included, and the file
keeps its owner, group and mode.

ROW is a pin B4 B5 B6 B7 C2 C4 C5 C6 C7 D0 D1 D4 D5 D6 D7 or a bus button
+ - &gt; &lt; (also spelled plus minus next prev). SWITCH is ibus2cdc or cdc2ibus.
Case does not matter.

VALUE:
  none                       no action (a pin becomes an input)
  key KEY [MOD...]           a keyboard key with modifiers (a pin becomes an input)
  consumer USAGE             a consumer (media) usage (a pin becomes an input)
  out FUNC [invert]          a pin becomes an output with this function
  out | in                   only switch a pin&apos;s direction; the slot keeps its bytes

KEY is a keyboard usage 0..255 (decimal or 0x hex) or its name from the
list: &quot;Keyboard F1&quot; or F1, &quot;Keyboard a and A&quot; or a. USAGE is 0..65535 or a
consumer name such as &quot;Volume Increment&quot;. Names may be given unquoted.
MOD is a modifier name (&quot;Left Shift&quot;, LeftShift, lshift, ralt, rgui, ctrl,
shift, alt, gui), several may be joined with +, or a bit mask 0..255.
FUNC is 0..255 or a function: always0, always1, numlock, capslock,
scrolllock, ibusactivity, ibuspacket, blink (or the window&apos;s names).
D7&apos;s direction cannot be changed, as in the window: it stays what FILE
holds, and D7 takes only values of that direction.

Examples:
  tavrel set car.tvr B4 key a lshift
  tavrel set car.tvr + consumer Volume Increment
  tavrel set car.tvr C2 out capslock invert
  tavrel set car.tvr ibus2cdc on
</translation>
    </message>
    <message>
        <source>Использование: tavrel diff A B

Сравнивает две конфигурации, каждая — FILE или port:PORT (прочитанная из
устройства на PORT, как делает `read`). Печатает по строке на каждую
отличающуюся строку и переключатель: имя, табуляция, что в A, табуляция,
что в B; строку — текстом, который показывает окно (`none` для пустой),
переключатель — `on` или `off`. Если тексты совпадают, а байты за ними
нет, каждая сторона добавляет в скобках вид и байты ячейки. Байты, которых
не показывает ни одна строка или переключатель, не сравниваются.

  tavrel diff car.tvr port:ttyACM0
  B4	Keyboard a and A	none

Код выхода, как у diff(1): 0 конфигурации одинаковы, 1 различаются, 2 одну
не удалось прочитать или командная строка неверна.
</source>
        <translation>Usage: tavrel diff A B

Compares two configurations, each a FILE or port:PORT (read from the
device on PORT, as `read` does). Prints one line for every row and switch
that differs: its name, a tab, what A holds, a tab, what B holds; a row by
the text the window shows (`none` for an empty one), a switch by `on` or
`off`. Where two texts are the same but the bytes behind them differ, each
side adds its kind and slot bytes in brackets. Bytes that no row or switch
shows are not compared.

  tavrel diff car.tvr port:ttyACM0
  B4	Keyboard a and A	none

Exit status, as diff(1): 0 the two are the same, 1 they differ, 2 one
could not be read or the command line is wrong.
</translation>
    </message>
    <message>
        <source>Использование: tavrel import JSON FILE

Собирает файл конфигурации FILE из JSON — объекта, каким его печатает
`tavrel show --json` (JSON `-` читает стандартный ввод). Байты берутся из
&quot;image&quot;, если он есть, иначе из начального образа с &quot;bytes&quot; и &quot;kind&quot;
каждой строки. Затем каждая строка и переключатель, чьи значения отличаются
от этих байтов, записываются из значений: &quot;kind&quot; (in, out или bus),
&quot;page&quot;, &quot;key&quot; и &quot;modifiers&quot; для действия, &quot;function&quot; и &quot;invert&quot; для
выхода, и &quot;ibus2cdc&quot;, &quot;cdc2ibus&quot; (true или false). Поэтому неизменённый
объект возвращает файл байт в байт, а изменённое значение вступает в силу.
&quot;slot&quot; должен быть собственной ячейкой строки; &quot;text&quot; не читается.
Направление D7 — то, что дают его байты, как в окне: &quot;kind&quot;, который
изменил бы его, не принимается.

&quot;tail&quot; (в шестнадцатеричном виде) — то, что FILE содержит после 155-го
байта. Без него существующий FILE сохраняет свои байты после 155-го, как
при `set`.

JSON, который не является таким объектом, неизвестные поля, строки или
виды, значения неверного типа или вне диапазона, &quot;modifiers&quot; кроме 0 при
коде consumer (page 2) и больше 1 МиБ JSON сообщаются с кодом выхода 2;
FILE тогда остаётся как был.

  tavrel show car.tvr --json &gt; car.json
  tavrel import car.json copy.tvr
</source>
        <translation>Usage: tavrel import JSON FILE

Builds the configuration file FILE from JSON, an object as `tavrel show
--json` prints it (JSON `-` reads standard input). The bytes come from
&quot;image&quot; when it is present, otherwise from the start image with each
row&apos;s &quot;bytes&quot; and &quot;kind&quot;. Then every row and switch whose values differ
from those bytes is written from its values: &quot;kind&quot; (in, out or bus),
&quot;page&quot;, &quot;key&quot; and &quot;modifiers&quot; for an action, &quot;function&quot; and &quot;invert&quot;
for an output, and &quot;ibus2cdc&quot;, &quot;cdc2ibus&quot; (true or false). So an
unchanged object gives back the file byte for byte, and an edited value
takes effect. &quot;slot&quot; must be the row&apos;s own; &quot;text&quot; is not read.
D7&apos;s direction is the one its bytes give, as in the window: a &quot;kind&quot; that
would change it is refused.

&quot;tail&quot; (hexadecimal) is what FILE holds after its 155th byte. Without it,
an existing FILE keeps its own bytes after the 155th, as `set` does.

JSON that is not such an object, unknown fields, rows or kinds, values of
the wrong type or out of range, &quot;modifiers&quot; other than 0 with a consumer
usage (page 2), and more than 1 MiB of JSON are reported with exit status
2; FILE then stays as it was.

  tavrel show car.tvr --json &gt; car.json
  tavrel import car.json copy.tvr
</translation>
    </message>
    <message>
        <source>Использование: tavrel help [COMMAND]

Печатает справку программы или команды COMMAND.
</source>
        <translation>Usage: tavrel help [COMMAND]

Prints the help of the tool, or of COMMAND.
</translation>
    </message>
    <message>
        <source>Использование: tavrel send PORT SRC DST DATA... [--repeat N] [--interval MS]
       tavrel send PORT --raw PACKET...

Отправляет один пакет в шину автомобиля через устройство на PORT, когда
линия свободна, и печатает его как отправленный. SRC и DST — модули по
кратким именам (MFL, RAD, ...) или по одному байту в hex; DATA — hex, один
байт или больше (`32 11` или `3211`). Длина и контрольная сумма добавляются.
С --raw байты — весь пакет, как он идёт по шине, и его длина и контрольная
сумма должны быть верны; неверный пакет не принимается, и ничего не
отправляется. Устройство отправляет в шину полученное только при
включённом в его конфигурации переключателе cdc2ibus («Передавать данные из
виртуального последовательного порта в шину IBUS»). Каждый отправитель
читает свой пакет обратно с шины; чтобы увидеть, как он возвращается
(при включённом и ibus2cdc), отправьте его через
`tavrel monitor PORT --send &quot;SRC DST DATA...&quot;`: порт принадлежит одной
программе за раз.

  --repeat N      отправить пакет N раз
  --interval MS   с --repeat — MS миллисекунд между ними (по умолчанию 100)

  tavrel send ttyACM0 MFL RAD 32 11          # громкость + как с руля
  tavrel send ttyACM0 --raw 50 04 68 32 11 1F
</source>
        <translation>Usage: tavrel send PORT SRC DST DATA... [--repeat N] [--interval MS]
       tavrel send PORT --raw PACKET...

Puts one packet on the vehicle bus through the device on PORT, once the
line is at rest, and prints it as sent. SRC and DST are modules by their
short names (MFL, RAD, ...) or one hex byte each; DATA is hex, one byte or
more (`32 11` or `3211`). The length and the checksum are added. With
--raw the bytes are the whole packet as it goes on the bus, and its length
and checksum must be right; a wrong one is refused and nothing is sent.
The device puts on the bus what it receives only while the switch
cdc2ibus is on in its configuration (&quot;Pass data from the virtual
serial port to the IBUS&quot;). Every sender reads its own packet
back from the bus; to watch it come back (ibus2cdc on as well), send it
with `tavrel monitor PORT --send &quot;SRC DST DATA...&quot;`: a port is one
program&apos;s at a time.

  --repeat N      send the packet N times
  --interval MS   with --repeat, MS milliseconds between them (default 100)

  tavrel send ttyACM0 MFL RAD 32 11          # volume + as the steering wheel
  tavrel send ttyACM0 --raw 50 04 68 32 11 1F
</translation>
    </message>
    <message>
        <source>Использование: tavrel monitor PORT [--count N] [--seconds S] [--save FILE] [--json]
                           [--by-message | --summary]
                           [--only MODULE]... [--send PACKET]...
       tavrel monitor --from CAPTURE [те же параметры]

Открывает PORT с постоянными настройками линии (устройство ни о чём не
спрашивается, и его конфигурация не меняется) и печатает каждый пакет шины
автомобиля, который передаёт устройство, по строке: секунды с начала,
отправитель и получатель по кратким именам (или в hex), данные в hex и их
значение, где оно известно:

  12.345 +0.105 +1.002  MFL -&gt; RAD  32 11  громкость +

После времени идут секунды с предыдущего пакета и с предыдущего такого же
сообщения (`новое` для первого): сообщение — это отправитель, получатель и
первый байт данных, тип сообщения. Байты, не складывающиеся в пакет,
показываются как `шум`. Устройство
передаёт шину только при включённом в его конфигурации переключателе
ibus2cdc («Передавать данные шины IBUS в виртуальный последовательный
порт»); после 3 секунд без единого байта монитор говорит об этом. Он
работает до Ctrl+C (код выхода 0) или до пропажи устройства (код выхода 1).

  --count N       остановиться после N пакетов
  --seconds S     остановиться через S секунд
  --save FILE     ещё и хранить сырые байты, как они пришли (запись шины,
                  какую проигрывает tavrel-devsim --bus-replay), по мере
                  прихода во временный файл, который получает имя FILE по
                  окончании монитора, также после Ctrl+C или пропажи
                  устройства, по правилам файлов конфигурации; диск, который
                  больше не принимает, останавливает монитор (код выхода 1),
                  и записанное сохраняется; - пишет их в стандартный вывод,
                  а строки — в стандартный поток ошибок
  --from CAPTURE  разобрать запись (файл или - для стандартного ввода) так
                  быстро, как она читается, любого размера; время — время
                  шины на 9600 бод
  --by-message    вместо строк — таблица по строке на сообщение: сколько
                  раз пришло, средний и последний интервал между двумя
                  (мс), когда было в последний раз (с) и последние данные,
                  изменившиеся с предыдущего байты выделены; шум — в своей
                  строке. На терминале перерисовывается на месте раз в
                  секунду, изменившиеся байты жирным; иначе простая таблица
                  раз в секунду, между таблицами пустая строка; последняя —
                  по окончании монитора
  --summary       та же таблица один раз, по окончании монитора (после
                  --count, --seconds, Ctrl+C или конца записи)
  --json          по объекту JSON в строке: time, src, dst (числа), data
                  (hex), src_name, dst_name, meaning, since_previous,
                  since_same (секунды, null — нет); шум как
                  {&quot;time&quot;:..., &quot;noise&quot;: &quot;hex&quot;, ...}. С --by-message или
                  --summary — строка таблицы на объект: time, src, dst,
                  type, src_name, dst_name, meaning, count, mean_ms, last_ms,
                  last_seen, data, previous, changed (номера изменившихся
                  байтов данных); шум с &quot;noise&quot;: true, count (его серии)
                  и bytes
  --only MODULE   только пакеты от MODULE или к нему (краткое имя, например
                  MFL или RAD, или один байт в hex); можно указать несколько раз
  --send PACKET   когда монитор следит за шиной, отправить в неё PACKET одним
                  словом, как его принимает send (&quot;MFL RAD 32 11&quot;); можно
                  указать несколько раз. При обоих включённых переключателях
                  устройство передаёт его обратно, как его показывает шина,
                  и он виден среди остальных. Порт принадлежит одной
                  программе за раз: пока работает монитор, `tavrel send` до
                  устройства не достанет
</source>
        <translation>Usage: tavrel monitor PORT [--count N] [--seconds S] [--save FILE] [--json]
                           [--by-message | --summary]
                           [--only MODULE]... [--send PACKET]...
       tavrel monitor --from CAPTURE [same options]

Opens PORT with the fixed line settings (the device is asked nothing and
its configuration never changes) and prints every packet of the vehicle
bus that the device passes on, a line each: the seconds since the start,
the sender and the receiver by their short names (or in hex), the data in
hex and its meaning where it is known:

  12.345 +0.105 +1.002  MFL -&gt; RAD  32 11  volume +

After the time come the seconds since the packet before it and since the
one before it of the same message (`new` for its first): a message is the
sender, the receiver and the first data byte, the message type. Bytes
that frame as no packet are shown as `noise`. The device passes the
bus only while the switch ibus2cdc is on in its configuration (&quot;Pass data
from the IBUS to the virtual serial port&quot;); after 3 seconds
without a byte the monitor says so. It runs until Ctrl+C (exit status 0),
or until the device is gone (exit status 1).

  --count N       stop after N packets
  --seconds S     stop after S seconds
  --save FILE     also keep the raw bytes as they came (a capture, as
                  tavrel-devsim --bus-replay plays it), written as they
                  come to a temporary file that takes the name FILE when
                  the monitor ends, also after Ctrl+C or a vanished device,
                  by the rules of configuration files; a disk that takes
                  no more stops the monitor (exit status 1) and what was
                  written is kept; - writes them to standard output, and
                  the lines to standard error
  --from CAPTURE  decode a capture (a file, or - for standard input) as
                  fast as it reads, of any size; times are those of the bus
                  at 9600 baud
  --by-message    in place of the lines, a table with a row for each
                  message: its count, the mean and the last interval
                  between two of them (ms), when it was last seen (s) and
                  its latest data, the bytes that changed since the one
                  before marked; noise runs in a row of their own. On a
                  terminal it is drawn anew in place once a second, the
                  changed bytes in bold; otherwise a plain table comes
                  once a second, a blank line between them; the last one
                  when the monitor ends
  --summary       the same table once, when the monitor ends (after
                  --count, --seconds, Ctrl+C or the end of the capture)
  --json          one JSON object a line: time, src, dst (numbers), data
                  (hex), src_name, dst_name, meaning, since_previous,
                  since_same (seconds, null for none); noise as
                  {&quot;time&quot;:..., &quot;noise&quot;: &quot;hex&quot;, ...}. With --by-message or
                  --summary a row of the table an object: time, src, dst,
                  type, src_name, dst_name, meaning, count, mean_ms,
                  last_ms, last_seen, data, previous, changed (the indices
                  of the data bytes that changed); noise with
                  &quot;noise&quot;: true, count (its runs) and bytes
  --only MODULE   only packets from or to MODULE (a short name such as MFL
                  or RAD, or one hex byte); may be given more than once
  --send PACKET   once the monitor watches the bus, put PACKET on it, in
                  one word as send takes it (&quot;MFL RAD 32 11&quot;); may be
                  given more than once. With both switches on, the device
                  passes it back as the bus shows it, and it is seen among
                  the rest. A port is one program&apos;s at a time: while the
                  monitor runs, `tavrel send` cannot reach the device
</translation>
    </message>
    <message>
        <source>Использование: tavrel find [PORT...]

Ищет устройство: спрашивает у каждого порта версию прошивки, у всех сразу,
и печатает по строке на порт, сначала порт устройства: порт и версию, где
ответило устройство, иначе почему нет (порт занят другой программой, нет
доступа, нет ответа, порта нет, устройство само передаёт данные, как
приёмник GPS). Без PORT пробует все USB-порты; названные порты пробуются
как названы. Спрашивается только версия: ничего не записывается, и весь
поиск длится примерно как один `identify`. Код выхода 0, если устройство
найдено, 1 — если нет.

  $ tavrel find ttyACM0 ttyUSB0 ttyS0
  ttyACM0  устройство, версия 5
  ttyUSB0  занят другой программой: gpsd (процесс 812)
  ttyS0    не отвечает
</source>
        <translation>Usage: tavrel find [PORT...]

Finds the device: asks each port for the firmware version, all at once,
and prints a line for each, the device&apos;s first: the port and its version
where the device answered, otherwise why not (held by another program,
no permission, no answer, no such port, a device that sends data of its
own such as a GPS receiver). Without PORT it tries every USB serial port;
ports named are tried as named. Only the version is asked: nothing is
written, and the whole search takes about as long as one `identify`.
Exit status 0 when the device was found, 1 when not.

  $ tavrel find ttyACM0 ttyUSB0 ttyS0
  ttyACM0  device, version 5
  ttyUSB0  in use by another program: gpsd (process 812)
  ttyS0    no answer
</translation>
    </message>
    <message>
        <source>Использование: tavrel udev-rule PORT [--install]

Печатает правило udev для USB-устройства за PORT (Linux), по его номерам
производителя и изделия и серийному номеру из sysfs: доступ для
пользователя за компьютером (TAG+=&quot;uaccess&quot;), постоянное имя
/dev/tavrel-СЕРИЙНЫЙ_НОМЕР и ENV{ID_MM_DEVICE_IGNORE}=&quot;1&quot;, чтобы
ModemManager не трогал порт. Нужно, когда устройство доступно только
владельцу (права 600) или ModemManager занимает порт после каждого
подключения. Порт без USB-устройства (ttyS0, псевдотерминал) получает
отказ.

  --install  (от root) записать правило в /etc/udev/rules.d/ и
             применить его: udevadm перечитывает правила.

  sudo tavrel udev-rule ttyACM0 --install
</source>
        <translation>Usage: tavrel udev-rule PORT [--install]

Prints a udev rule for the USB device behind PORT (Linux), by its vendor
and product numbers and its serial number from sysfs: access for the user
at the seat (TAG+=&quot;uaccess&quot;), the stable name /dev/tavrel-SERIAL and
ENV{ID_MM_DEVICE_IGNORE}=&quot;1&quot;, so that ModemManager leaves the port alone.
Use it when only the device&apos;s owner may use it (mode 600), or when
ModemManager takes the port each time the device is plugged in. A port
with no USB device behind it (ttyS0, a pseudo-terminal) is refused.

  --install  (as root) write the rule to /etc/udev/rules.d/ and apply it:
             udevadm reads the rules again.

  sudo tavrel udev-rule ttyACM0 --install
</translation>
    </message>
    <message>
        <source>Использование: tavrel COMMAND [ARGS...]
  или:  tavrel --help | --version

Читает, записывает и правит конфигурацию устройства из командной строки.

Команды:
  ports [--long]               показать последовательные порты, по одному в строке,
                               с --long — что система знает о каждом
  find [PORT...]               найти порт устройства и сказать, почему не другие
  udev-rule PORT [--install]   правило udev для USB-устройства за PORT
  report PORT [FILE]           отчёт о порте и устройстве для форума поддержки
  identify PORT                открыть PORT и показать версию прошивки устройства
  read PORT FILE               прочитать конфигурацию устройства в FILE
  write PORT FILE [--verify]   записать FILE в устройство и прочитать обратно
  show FILE [--json]           показать строки FILE так, как их показывает окно
  set FILE ROW VALUE...        изменить одну строку или переключатель в FILE
  diff A B                     показать строки и переключатели, которыми A и B различаются
  import JSON FILE             собрать FILE из того, что печатает `show --json`
  monitor PORT [OPTIONS]       показывать пакеты шины автомобиля по мере прихода
  send PORT SRC DST DATA...    отправить пакет в шину автомобиля

PORT — имя порта, как его показывает `tavrel ports` (ttyACM0, COM3), или
абсолютный путь к устройству (/dev/ttyACM0). FILE — файл конфигурации из
155 байт (.tvr), обычный файл или ссылка на него: каналы, устройства и
каталоги не принимаются. `-` — стандартный ввод для show и write и
стандартный вывод для read. Параметр никогда не принимается за FILE: `--`
заканчивает параметры, а ./--json называет файл с таким именем.
`tavrel help COMMAND` или `tavrel COMMAND --help` расскажет больше.

--lang ru|en до или после команды выбирает язык сообщений и простого текста
show и diff (без него — язык системы). То, что читают сценарии, от него не
меняется: show --json, import и код выхода одинаковы в обоих.

Код выхода: 0 успех, 1 сбой порта, устройства или файла,
2 неверная командная строка (diff: 1 конфигурации различаются, 2 сбой).
</source>
        <translation>Usage: tavrel COMMAND [ARGS...]
  or:   tavrel --help | --version

Reads, writes and edits the configuration of the device from a shell.

Commands:
  ports [--long]               list the serial ports, one a line, with --long
                               what the system knows of each
  find [PORT...]               find the device&apos;s port, and why each other is not
  udev-rule PORT [--install]   a udev rule for the USB device behind PORT
  report PORT [FILE]           a report on the port and the device for a support forum
  identify PORT                open PORT and print the device&apos;s firmware version
  read PORT FILE               read the device&apos;s configuration into FILE
  write PORT FILE [--verify]   write FILE to the device and read it back
  show FILE [--json]           print the rows of FILE as the window shows them
  set FILE ROW VALUE...        change one row or switch of FILE
  diff A B                     print the rows and switches in which A and B differ
  import JSON FILE             build FILE from what `show --json` prints
  monitor PORT [OPTIONS]       print the vehicle bus&apos;s packets as they come
  send PORT SRC DST DATA...    put a packet on the vehicle bus

PORT is a port name as listed by `tavrel ports` (ttyACM0, COM3) or an
absolute device path (/dev/ttyACM0). FILE is a configuration file of
155 bytes (.tvr), a regular file or a link to one: pipes, devices and
folders are refused. `-` is standard input for show and write and standard
output for read. An option is never taken for a FILE: `--` ends the
options, and ./--json names a file so called. `tavrel help COMMAND` or
`tavrel COMMAND --help` tells more.

--lang ru|en before or after the command chooses the language of the
messages and of the plain text of show and diff (the system&apos;s language
without it). What scripts read does not change with it: show --json,
import and the exit status are the same in both.

Exit status: 0 success, 1 the port, the device or a file failed,
2 the command line is wrong (diff: 1 the two differ, 2 trouble).
</translation>
    </message>
    <message>
        <source>Использование: tavrel report PORT [FILE] [--seconds S]

Собирает в один текстовый файл всё, что нужно для вопроса на форуме
поддержки: версию программы и систему, порты с тем, что система о них
знает, владельца, группу и права PORT и кто его держит, версию
устройства, его конфигурацию (строки `show` и байты в hex), а при
включённом ibus2cdc — S секунд шины (по умолчанию 10), как их печатает
monitor. В устройство ничего не записывается. Без FILE (или с -) отчёт
печатается; порт, который не открывается, описан в отчёте с причиной.
</source>
        <translation>Usage: tavrel report PORT [FILE] [--seconds S]

Gathers into one text file what a question on a support forum needs: the
program&apos;s version and the system, the ports with what the system knows of
them, the owner, group and mode of PORT and who holds it, the device&apos;s
version, its configuration (the `show` lines and the bytes in hex) and,
with ibus2cdc on, S seconds of the bus (10 by default) as the monitor
prints it. Nothing is written to the device. Without FILE (or with -) the
report is printed; a port that does not open is described in the report
with its reason.
</translation>
    </message>
</context>
</TS>
