<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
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
</context>
<context>
    <name>DeviceSession</name>
    <message>
        <source>Не подключено: %1</source>
        <translation>Not connected: %1</translation>
    </message>
    <message>
        <source>Подключено, версия: %1</source>
        <translation>Connected, firmware version %1</translation>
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
        <translation>a special file</translation>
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
</context>
<context>
    <name>StartLine</name>
    <message>
        <source>A configuration file (.tvr) to load at start, as &quot;Загрузить из файла&quot; would.</source>
        <translation>A configuration file (.tvr) to load at start, as &quot;Load from file&quot; would.</translation>
    </message>
</context>
<context>
    <name>TBusMonitorForm</name>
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
        <source>Это не пакет шины</source>
        <translation>This is not a bus packet</translation>
    </message>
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
        <source>nothing has arrived for 3 seconds. The device passes the bus to its serial port only
while &quot;Передавать данные шины IBUS в виртуальный последовательный порт&quot; is on in its
configuration: `tavrel set FILE ibus2cdc on`, then `tavrel write PORT FILE`.</source>
        <translation>nothing has arrived for 3 seconds. The device passes the bus to its serial port only
while &quot;Pass data from the IBUS to the virtual serial port&quot; is on in its
configuration: `tavrel set FILE ibus2cdc on`, then `tavrel write PORT FILE`.</translation>
    </message>
    <message>
        <source>the device puts what it receives on the bus only while &quot;Передавать данные из
виртуального последовательного порта в шину IBUS&quot; is on in its configuration:
`tavrel set FILE cdc2ibus on`, then `tavrel write PORT FILE`.</source>
        <translation>the device puts what it receives on the bus only while &quot;Pass data from the
virtual serial port to the IBUS&quot; is on in its configuration:
`tavrel set FILE cdc2ibus on`, then `tavrel write PORT FILE`.</translation>
    </message>
    <message>
        <source>Usage: tavrel identify PORT

Opens PORT as the configurator&apos;s &quot;Подключиться&quot; does (19200 baud, 8N1,
no flow control), asks the device for its firmware version and prints
`version N`. Fails when the port cannot be opened or the device answers
wrongly.
</source>
        <translation>Usage: tavrel identify PORT

Opens PORT as the configurator&apos;s &quot;Connect&quot; does (19200 baud, 8N1,
no flow control), asks the device for its firmware version and prints
`version N`. Fails when the port cannot be opened or the device answers
wrongly.
</translation>
    </message>
    <message>
        <source>Usage: tavrel send PORT SRC DST DATA... [--repeat N] [--interval MS]
       tavrel send PORT --raw PACKET...

Puts one packet on the vehicle bus through the device on PORT, once the
line is at rest, and prints it as sent. SRC and DST are modules by their
short names (MFL, RAD, ...) or one hex byte each; DATA is hex, one byte or
more (`32 11` or `3211`). The length and the checksum are added. With
--raw the bytes are the whole packet as it goes on the bus, and its length
and checksum must be right; a wrong one is refused and nothing is sent.
The device puts on the bus what it receives only while the switch
cdc2ibus is on in its configuration (&quot;Передавать данные из виртуального
последовательного порта в шину IBUS&quot;). Every sender reads its own packet
back from the bus; to watch it come back (ibus2cdc on as well), send it
with `tavrel monitor PORT --send &quot;SRC DST DATA...&quot;`: a port is one
program&apos;s at a time.

  --repeat N      send the packet N times
  --interval MS   with --repeat, MS milliseconds between them (default 100)

  tavrel send ttyACM0 MFL RAD 32 11          # volume + as the steering wheel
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
        <source>Usage: tavrel ports [--long]

Lists the serial ports that the configurator&apos;s port box offers, one a
line, in the system&apos;s order.

  --long     also what the system knows of each port, in columns: the
             name, the USB vendor and product numbers (VID:PID), the
             serial number, the maker and the product (on Windows the
             name the device manager shows); - where it knows none.
             The port with the device&apos;s maker and serial number is the
             device&apos;s, whichever number the system gave it.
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
        <source>Usage: tavrel monitor PORT [--count N] [--seconds S] [--save FILE] [--json]
                           [--only MODULE]... [--send PACKET]...
       tavrel monitor --from CAPTURE [same options]

Opens PORT with the fixed line settings (the device is asked nothing and
its configuration never changes) and prints every packet of the vehicle
bus that the device passes on, a line each: the seconds since the start,
the sender and the receiver by their short names (or in hex), the data in
hex and its meaning where it is known:

  12.345  MFL -&gt; RAD  32 11  volume +

Bytes that frame as no packet are shown as `noise`. The device passes the
bus only while the switch ibus2cdc is on in its configuration (&quot;Передавать
данные шины IBUS в виртуальный последовательный порт&quot;); after 3 seconds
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
  --json          one JSON object a line: time, src, dst (numbers), data
                  (hex), src_name, dst_name, meaning; noise as
                  {&quot;time&quot;:..., &quot;noise&quot;: &quot;hex&quot;}
  --only MODULE   only packets from or to MODULE (a short name such as MFL
                  or RAD, or one hex byte); may be given more than once
  --send PACKET   once the monitor watches the bus, put PACKET on it, in
                  one word as send takes it (&quot;MFL RAD 32 11&quot;); may be
                  given more than once. With both switches on, the device
                  passes it back as the bus shows it, and it is seen among
                  the rest. A port is one program&apos;s at a time: while the
                  monitor runs, `tavrel send` cannot reach the device
</source>
        <translation>Usage: tavrel monitor PORT [--count N] [--seconds S] [--save FILE] [--json]
                           [--only MODULE]... [--send PACKET]...
       tavrel monitor --from CAPTURE [same options]

Opens PORT with the fixed line settings (the device is asked nothing and
its configuration never changes) and prints every packet of the vehicle
bus that the device passes on, a line each: the seconds since the start,
the sender and the receiver by their short names (or in hex), the data in
hex and its meaning where it is known:

  12.345  MFL -&gt; RAD  32 11  volume +

Bytes that frame as no packet are shown as `noise`. The device passes the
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
  --json          one JSON object a line: time, src, dst (numbers), data
                  (hex), src_name, dst_name, meaning; noise as
                  {&quot;time&quot;:..., &quot;noise&quot;: &quot;hex&quot;}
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
</context>
</TS>
