/*
 * Holds the help texts of the command line and the table that ties each command name to its
 * operand pattern, its options, its help text and the function that runs it. FindCommand looks a
 * name up in that table, and UsageText and CommandNames read the same table, so help, lookup and
 * suggestions for a mistyped name cannot disagree about which commands exist. The texts are stored
 * untranslated and go through the translator each time UsageText is called, so the language in
 * force at that moment decides. The help command is an entry of the table and also reads from it,
 * which makes the order of declarations below matter. Nothing here changes after start.
 */
#include "Usage.h"

#include "BusCommands.h"
#include "CommandLine.h"
#include "ConfigCommands.h"
#include "PortCommands.h"

#include <QCoreApplication>

namespace {

// Every help is written in Russian, as every text of the program, with its
// English in the translation; where it quotes the window's captions it
// quotes them in the same language.
const char* const kTool = QT_TRANSLATE_NOOP(
    "Usage",
    "Использование: tavrel COMMAND [ARGS...]\n"
    "  или:  tavrel --help | --version\n"
    "\n"
    "Читает, записывает и правит конфигурацию устройства из командной строки.\n"
    "\n"
    "Команды:\n"
    "  ports [--long]               показать последовательные порты, по одному в строке,\n"
    "                               с --long — что система знает о каждом\n"
    "  find [PORT...]               найти порт устройства и сказать, почему не другие\n"
    "  udev-rule PORT [--install]   правило udev для USB-устройства за PORT\n"
    "  report PORT [FILE]           отчёт о порте и устройстве для форума поддержки\n"
    "  identify PORT                открыть PORT и показать версию прошивки устройства\n"
    "  read PORT FILE               прочитать конфигурацию устройства в FILE\n"
    "  write PORT FILE [--verify]   записать FILE в устройство и прочитать обратно\n"
    "  show FILE [--json]           показать строки FILE так, как их показывает окно\n"
    "  set FILE ROW VALUE...        изменить одну строку или переключатель в FILE\n"
    "  diff A B                     показать строки и переключатели, которыми A и B различаются\n"
    "  import JSON FILE             собрать FILE из того, что печатает `show --json`\n"
    "  monitor PORT [OPTIONS]       показывать пакеты шины автомобиля по мере прихода\n"
    "  send PORT SRC DST DATA...    отправить пакет в шину автомобиля\n"
    "\n"
    "PORT — имя порта, как его показывает `tavrel ports` (ttyACM0, COM3), или\n"
    "абсолютный путь к устройству (/dev/ttyACM0). FILE — файл конфигурации из\n"
    "155 байт (.tvr), обычный файл или ссылка на него: каналы, устройства и\n"
    "каталоги не принимаются. `-` — стандартный ввод для show и write и\n"
    "стандартный вывод для read. Параметр никогда не принимается за FILE: `--`\n"
    "заканчивает параметры, а ./--json называет файл с таким именем.\n"
    "`tavrel help COMMAND` или `tavrel COMMAND --help` расскажет больше.\n"
    "\n"
    "--lang ru|en до или после команды выбирает язык сообщений и простого текста\n"
    "show и diff (без него — язык системы). То, что читают сценарии, от него не\n"
    "меняется: show --json, import и код выхода одинаковы в обоих.\n"
    "\n"
    "Код выхода: 0 успех, 1 сбой порта, устройства или файла,\n"
    "2 неверная командная строка (diff: 1 конфигурации различаются, 2 сбой).\n");

// QT_TRANSLATE_NOOP only marks the literal for the translation tools and yields it unchanged;
// UsageText does the translating. The lookup key is the context "Usage" together with the whole
// Russian text, so changing a single character here detaches the existing English, and the Russian
// is shown until the translation is updated to match. The same holds for each help text in this
// group.
const char* const kPorts = QT_TRANSLATE_NOOP(
    "Usage", "Использование: tavrel ports [--long]\n"
             "\n"
             "Показывает последовательные порты, которые предлагает поле порта\n"
             "конфигуратора, по одному в строке, в порядке системы.\n"
             "\n"
             "  --long     ещё и то, что система знает о каждом порте, столбцами: имя,\n"
             "             номера производителя и изделия USB (VID:PID), серийный номер,\n"
             "             производитель и изделие (в Windows — имя из диспетчера\n"
             "             устройств); - где она ничего не знает. Порт с производителем и\n"
             "             серийным номером устройства — его порт, какой бы номер ему ни\n"
             "             дала система.\n");

// The promises made here are kept in CmdFind: it prints in two passes, ports with the device
// first, and takes the USB candidates only when no PORT was given. The sample output follows that
// order and its padding, so a change to the line format there has to be repeated in this sample
// and in its translation.
const char* const kFind = QT_TRANSLATE_NOOP(
    "Usage", "Использование: tavrel find [PORT...]\n"
             "\n"
             "Ищет устройство: спрашивает у каждого порта версию прошивки, у всех сразу,\n"
             "и печатает по строке на порт, сначала порт устройства: порт и версию, где\n"
             "ответило устройство, иначе почему нет (порт занят другой программой, нет\n"
             "доступа, нет ответа, порта нет, устройство само передаёт данные, как\n"
             "приёмник GPS). Без PORT пробует все USB-порты; названные порты пробуются\n"
             "как названы. Спрашивается только версия: ничего не записывается, и весь\n"
             "поиск длится примерно как один `identify`. Код выхода 0, если устройство\n"
             "найдено, 1 — если нет.\n"
             "\n"
             "  $ tavrel find ttyACM0 ttyUSB0 ttyS0\n"
             "  ttyACM0  устройство, версия 5\n"
             "  ttyUSB0  занят другой программой: gpsd (процесс 812)\n"
             "  ttyS0    не отвечает\n");

// This text is in the table on every platform, so the help can be read on Windows too, although
// CmdUdevRule refuses to run there. The refusal for ports without a USB device comes from the
// NoPort and NotUsb results of MakeUdevRule. The permanent name under /dev is the one the command
// reports from the rule's link field after a successful --install.
const char* const kUdevRule = QT_TRANSLATE_NOOP(
    "Usage", "Использование: tavrel udev-rule PORT [--install]\n"
             "\n"
             "Печатает правило udev для USB-устройства за PORT (Linux), по его номерам\n"
             "производителя и изделия и серийному номеру из sysfs: доступ для\n"
             "пользователя за компьютером (TAG+=\"uaccess\"), постоянное имя\n"
             "/dev/tavrel-СЕРИЙНЫЙ_НОМЕР и ENV{ID_MM_DEVICE_IGNORE}=\"1\", чтобы\n"
             "ModemManager не трогал порт. Нужно, когда устройство доступно только\n"
             "владельцу (права 600) или ModemManager занимает порт после каждого\n"
             "подключения. Порт без USB-устройства (ttyS0, псевдотерминал) получает\n"
             "отказ.\n"
             "\n"
             "  --install  (от root) записать правило в /etc/udev/rules.d/ и\n"
             "             применить его: udevadm перечитывает правила.\n"
             "\n"
             "  sudo tavrel udev-rule ttyACM0 --install\n");

// The default of 10 seconds is written here and again as the starting value in CmdReport, so the
// two must be changed together. CmdReport also limits S to 0 through 3600 and names that range
// only when it refuses a value. Leaving FILE out and giving - are the same case there.
const char* const kReport = QT_TRANSLATE_NOOP(
    "Usage", "Использование: tavrel report PORT [FILE] [--seconds S]\n"
             "\n"
             "Собирает в один текстовый файл всё, что нужно для вопроса на форуме\n"
             "поддержки: версию программы и систему, порты с тем, что система о них\n"
             "знает, владельца, группу и права PORT и кто его держит, версию\n"
             "устройства, его конфигурацию (строки `show` и байты в hex), а при\n"
             "включённом ibus2cdc — S секунд шины (по умолчанию 10), как их печатает\n"
             "monitor. В устройство ничего не записывается. Без FILE (или с -) отчёт\n"
             "печатается; порт, который не открывается, описан в отчёте с причиной.\n");

// The synopsis and the table entry have to agree: PORT stands without brackets in both, and the
// entry's option string is empty because no option is described here.
const char* const kIdentify = QT_TRANSLATE_NOOP(
    "Usage", "Использование: tavrel identify PORT\n"
             "\n"
             "Открывает PORT так же, как «Подключиться» конфигуратора (19200 бод, 8N1,\n"
             "без управления потоком), запрашивает версию прошивки устройства и печатает\n"
             "`version N`. Завершается с ошибкой, если порт не открывается или устройство\n"
             "отвечает неправильно.\n");

// FILE is required here, unlike in report, where the table pattern puts it in brackets. Standard
// output therefore has to be asked for with an explicit -, and a forgotten FILE is not taken as a
// wish to print 155 raw bytes on the terminal.
const char* const kRead = QT_TRANSLATE_NOOP(
    "Usage", "Использование: tavrel read PORT FILE\n"
             "\n"
             "Подключается к устройству на PORT, читает его конфигурацию в свежий\n"
             "начальный образ и сохраняет её как FILE (155 байт). FILE заменяется только\n"
             "тогда, когда пришла вся конфигурация; он пишется через временный файл,\n"
             "поэтому существующий FILE никогда не остаётся записанным наполовину, и\n"
             "сохраняет своего владельца, группу и права. FILE - вместо этого пишет\n"
             "155 байт в стандартный вывод.\n");

// According to this text the configuration is read back with or without --verify, and the option
// only adds what is said about the outcome. In the table the option has no trailing equals sign,
// which sets it apart from options with a value such as --seconds= of report.
const char* const kWrite = QT_TRANSLATE_NOOP(
    "Usage", "Использование: tavrel write PORT FILE [--verify]\n"
             "\n"
             "Загружает FILE (в нём должно быть 155 байт или больше, начиная с FF FF 01;\n"
             "- читает стандартный ввод), подключается к устройству на PORT и записывает\n"
             "конфигурацию. Успех — только когда устройство отвечает состоянием 00 и\n"
             "прочитанная обратно конфигурация содержит записанные байты.\n"
             "\n"
             "  --verify   если в устройстве другое, назвать первую ячейку, которая\n"
             "             отличается (код выхода 1), а при успехе напечатать \"verified\".\n");

// The JSON form described here is what import takes as input, so the two help texts have to be
// kept in step: "tail", for example, is named in both. The switch names at the end of the plain
// listing are the ones set accepts as its target.
const char* const kShow = QT_TRANSLATE_NOOP(
    "Usage", "Использование: tavrel show FILE [--json]\n"
             "\n"
             "Печатает по строке на каждую строку FILE (- читает стандартный ввод) в\n"
             "порядке окна (B4 ... D7, затем кнопки шины + - > <): имя строки, табуляция,\n"
             "`in`, `out` или `bus`, табуляция и текст строки точно как в окне; затем\n"
             "строки `ibus2cdc` и `cdc2ibus`, каждая с табуляцией и `on` или `off`.\n"
             "\n"
             "  --json     то же одним объектом JSON, с разобранными значениями каждой\n"
             "             строки, всем образом в шестнадцатеричном виде и, если в FILE\n"
             "             есть байты после 155-го, ими как \"tail\" (не больше 256 КиБ).\n");

// The grammar described here is carried out by ApplySet. In the first example SetKey tries "a
// lshift" as a key name, finds none, then tries "a", which matches "Keyboard a and A"; the
// remaining lshift is modifier bit 1, so the mask is 2. In the third example invert is taken off
// the end before capslock is looked up as a function. The values none, key and consumer turn an
// output pin into an input because they all end in SetAction, which also refuses this for a row of
// fixed direction.
const char* const kSet = QT_TRANSLATE_NOOP(
    "Usage",
    "Использование: tavrel set FILE ROW VALUE...\n"
    "       tavrel set FILE SWITCH on|off\n"
    "\n"
    "Меняет одну строку или переключатель FILE и сохраняет его. Все байты, которых\n"
    "изменение не касается, остаются как были, включая байты после 155-го, а\n"
    "файл сохраняет владельца, группу и права.\n"
    "\n"
    "ROW — вывод B4 B5 B6 B7 C2 C4 C5 C6 C7 D0 D1 D4 D5 D6 D7 или кнопка шины\n"
    "+ - > < (также словами plus minus next prev). SWITCH — ibus2cdc или cdc2ibus.\n"
    "Регистр не важен.\n"
    "\n"
    "VALUE:\n"
    "  none                       нет действия (вывод становится входом)\n"
    "  key KEY [MOD...]           клавиша с модификаторами (вывод становится входом)\n"
    "  consumer USAGE             код consumer (мультимедиа) (вывод становится входом)\n"
    "  out FUNC [invert]          вывод становится выходом с этой функцией\n"
    "  out | in                   только сменить направление вывода; ячейка сохраняет байты\n"
    "\n"
    "KEY — клавиатурный код 0..255 (десятичный или шестнадцатеричный с 0x) или его\n"
    "имя из списка: \"Keyboard F1\" или F1, \"Keyboard a and A\" или a. USAGE —\n"
    "0..65535 или имя consumer, например \"Volume Increment\". Имена можно не\n"
    "заключать в кавычки. MOD — имя модификатора (\"Left Shift\", LeftShift,\n"
    "lshift, ralt, rgui, ctrl, shift, alt, gui), несколько можно соединить через\n"
    "+, или битовая маска 0..255. FUNC — 0..255 или функция: always0, always1,\n"
    "numlock, capslock, scrolllock, ibusactivity, ibuspacket, blink (или имена из\n"
    "окна). Направление D7 менять нельзя, как и в окне: оно остаётся таким, как в\n"
    "FILE, и D7 принимает только значения этого направления.\n"
    "\n"
    "Примеры:\n"
    "  tavrel set car.tvr B4 key a lshift\n"
    "  tavrel set car.tvr + consumer Volume Increment\n"
    "  tavrel set car.tvr C2 out capslock invert\n"
    "  tavrel set car.tvr ibus2cdc on\n");

// The exit status differs from that of the other commands: 1 means that the configurations differ,
// so a failure has to be 2. The general help repeats this exception in its last line, and both
// places must change together. The \t in the sample are real tabs, as in the output: A has a key
// on B4, and B has no action there.
const char* const kDiff = QT_TRANSLATE_NOOP(
    "Usage", "Использование: tavrel diff A B\n"
             "\n"
             "Сравнивает две конфигурации, каждая — FILE или port:PORT (прочитанная из\n"
             "устройства на PORT, как делает `read`). Печатает по строке на каждую\n"
             "отличающуюся строку и переключатель: имя, табуляция, что в A, табуляция,\n"
             "что в B; строку — текстом, который показывает окно (`none` для пустой),\n"
             "переключатель — `on` или `off`. Если тексты совпадают, а байты за ними\n"
             "нет, каждая сторона добавляет в скобках вид и байты ячейки. Байты, которых\n"
             "не показывает ни одна строка или переключатель, не сравниваются.\n"
             "\n"
             "  tavrel diff car.tvr port:ttyACM0\n"
             "  B4\tKeyboard a and A\tnone\n"
             "\n"
             "Код выхода, как у diff(1): 0 конфигурации одинаковы, 1 различаются, 2 одну\n"
             "не удалось прочитать или командная строка неверна.\n");

// Besides the refusals listed here, StrictJsonChecked rejects a member name given twice in one
// object and a raw control character inside a string. It relies on Qt's parser having accepted the
// text first, because it does not check the structure itself. The rule about "modifiers" with page
// 2 fits what set can produce: SetConsumer writes page 2 with modifiers 0.
const char* const kImport = QT_TRANSLATE_NOOP(
    "Usage", "Использование: tavrel import JSON FILE\n"
             "\n"
             "Собирает файл конфигурации FILE из JSON — объекта, каким его печатает\n"
             "`tavrel show --json` (JSON `-` читает стандартный ввод). Байты берутся из\n"
             "\"image\", если он есть, иначе из начального образа с \"bytes\" и \"kind\"\n"
             "каждой строки. Затем каждая строка и переключатель, чьи значения отличаются\n"
             "от этих байтов, записываются из значений: \"kind\" (in, out или bus),\n"
             "\"page\", \"key\" и \"modifiers\" для действия, \"function\" и \"invert\" для\n"
             "выхода, и \"ibus2cdc\", \"cdc2ibus\" (true или false). Поэтому неизменённый\n"
             "объект возвращает файл байт в байт, а изменённое значение вступает в силу.\n"
             "\"slot\" должен быть собственной ячейкой строки; \"text\" не читается.\n"
             "Направление D7 — то, что дают его байты, как в окне: \"kind\", который\n"
             "изменил бы его, не принимается.\n"
             "\n"
             "\"tail\" (в шестнадцатеричном виде) — то, что FILE содержит после 155-го\n"
             "байта. Без него существующий FILE сохраняет свои байты после 155-го, как\n"
             "при `set`.\n"
             "\n"
             "JSON, который не является таким объектом, неизвестные поля, строки или\n"
             "виды, значения неверного типа или вне диапазона, \"modifiers\" кроме 0 при\n"
             "коде consumer (page 2) и больше 1 МиБ JSON сообщаются с кодом выхода 2;\n"
             "FILE тогда остаётся как был.\n"
             "\n"
             "  tavrel show car.tvr --json > car.json\n"
             "  tavrel import car.json copy.tvr\n");

// Each option named in the table entry for monitor has its paragraph here, and a new one needs
// both. PORT is in brackets in the table because --from replaces it with a recording. In the
// sample line +0.105 puts the previous packet at 12.240, and +1.002 puts the previous message of
// the same sender, receiver and type at 11.343. The text is passed on without argument
// substitution, so the braces and dots of the JSON sample need no escaping.
const char* const kMonitor = QT_TRANSLATE_NOOP(
    "Usage", "Использование: tavrel monitor PORT [--count N] [--seconds S] [--save FILE] [--json]\n"
             "                           [--by-message | --summary]\n"
             "                           [--only MODULE]... [--send PACKET]...\n"
             "       tavrel monitor --from CAPTURE [те же параметры]\n"
             "\n"
             "Открывает PORT с постоянными настройками линии (устройство ни о чём не\n"
             "спрашивается, и его конфигурация не меняется) и печатает каждый пакет шины\n"
             "автомобиля, который передаёт устройство, по строке: секунды с начала,\n"
             "отправитель и получатель по кратким именам (или в hex), данные в hex и их\n"
             "значение, где оно известно:\n"
             "\n"
             "  12.345 +0.105 +1.002  MFL -> RAD  32 11  громкость +\n"
             "\n"
             "После времени идут секунды с предыдущего пакета и с предыдущего такого же\n"
             "сообщения (`новое` для первого): сообщение — это отправитель, получатель и\n"
             "первый байт данных, тип сообщения. Байты, не складывающиеся в пакет,\n"
             "показываются как `шум`. Устройство\n"
             "передаёт шину только при включённом в его конфигурации переключателе\n"
             "ibus2cdc («Передавать данные шины IBUS в виртуальный последовательный\n"
             "порт»); после 3 секунд без единого байта монитор говорит об этом. Он\n"
             "работает до Ctrl+C (код выхода 0) или до пропажи устройства (код выхода 1).\n"
             "\n"
             "  --count N       остановиться после N пакетов\n"
             "  --seconds S     остановиться через S секунд\n"
             "  --save FILE     ещё и хранить сырые байты, как они пришли (запись шины,\n"
             "                  какую проигрывает tavrel-devsim --bus-replay), по мере\n"
             "                  прихода во временный файл, который получает имя FILE по\n"
             "                  окончании монитора, также после Ctrl+C или пропажи\n"
             "                  устройства, по правилам файлов конфигурации; диск, который\n"
             "                  больше не принимает, останавливает монитор (код выхода 1),\n"
             "                  и записанное сохраняется; - пишет их в стандартный вывод,\n"
             "                  а строки — в стандартный поток ошибок\n"
             "  --from CAPTURE  разобрать запись (файл или - для стандартного ввода) так\n"
             "                  быстро, как она читается, любого размера; время — время\n"
             "                  шины на 9600 бод\n"
             "  --by-message    вместо строк — таблица по строке на сообщение: сколько\n"
             "                  раз пришло, средний и последний интервал между двумя\n"
             "                  (мс), когда было в последний раз (с) и последние данные,\n"
             "                  изменившиеся с предыдущего байты выделены; шум — в своей\n"
             "                  строке. На терминале перерисовывается на месте раз в\n"
             "                  секунду, изменившиеся байты жирным; иначе простая таблица\n"
             "                  раз в секунду, между таблицами пустая строка; последняя —\n"
             "                  по окончании монитора\n"
             "  --summary       та же таблица один раз, по окончании монитора (после\n"
             "                  --count, --seconds, Ctrl+C или конца записи)\n"
             "  --json          по объекту JSON в строке: time, src, dst (числа), data\n"
             "                  (hex), src_name, dst_name, meaning, since_previous,\n"
             "                  since_same (секунды, null — нет); шум как\n"
             "                  {\"time\":..., \"noise\": \"hex\", ...}. С --by-message или\n"
             "                  --summary — строка таблицы на объект: time, src, dst,\n"
             "                  type, src_name, dst_name, meaning, count, mean_ms, last_ms,\n"
             "                  last_seen, data, previous, changed (номера изменившихся\n"
             "                  байтов данных); шум с \"noise\": true, count (его серии)\n"
             "                  и bytes\n"
             "  --only MODULE   только пакеты от MODULE или к нему (краткое имя, например\n"
             "                  MFL или RAD, или один байт в hex); можно указать несколько раз\n"
             "  --send PACKET   когда монитор следит за шиной, отправить в неё PACKET одним\n"
             "                  словом, как его принимает send (\"MFL RAD 32 11\"); можно\n"
             "                  указать несколько раз. При обоих включённых переключателях\n"
             "                  устройство передаёт его обратно, как его показывает шина,\n"
             "                  и он виден среди остальных. Порт принадлежит одной\n"
             "                  программе за раз: пока работает монитор, `tavrel send` до\n"
             "                  устройства не достанет\n");

// COMMAND is optional because CmdHelp treats a missing name as a request for the general help, the
// same text that UsageText returns for an empty name.
const char* const kHelp =
    QT_TRANSLATE_NOOP("Usage", "Использование: tavrel help [COMMAND]\n"
                               "\n"
                               "Печатает справку программы или команды COMMAND.\n");

// Both forms share the table pattern "PORT PACKET...": the words after PORT are either SRC, DST
// and DATA or, with --raw, the whole packet. In the raw example the length byte 04 counts the four
// bytes after it, 68 32 11 1F. The last byte is the exclusive or of those before it: 50 with 04
// gives 54, with 68 gives 3C, with 32 gives 0E and with 11 gives 1F. A changed example needs both
// bytes worked out again, since a packet with a wrong length or checksum is refused.
const char* const kSend = QT_TRANSLATE_NOOP(
    "Usage", "Использование: tavrel send PORT SRC DST DATA... [--repeat N] [--interval MS]\n"
             "       tavrel send PORT --raw PACKET...\n"
             "\n"
             "Отправляет один пакет в шину автомобиля через устройство на PORT, когда\n"
             "линия свободна, и печатает его как отправленный. SRC и DST — модули по\n"
             "кратким именам (MFL, RAD, ...) или по одному байту в hex; DATA — hex, один\n"
             "байт или больше (`32 11` или `3211`). Длина и контрольная сумма добавляются.\n"
             "С --raw байты — весь пакет, как он идёт по шине, и его длина и контрольная\n"
             "сумма должны быть верны; неверный пакет не принимается, и ничего не\n"
             "отправляется. Устройство отправляет в шину полученное только при\n"
             "включённом в его конфигурации переключателе cdc2ibus («Передавать данные из\n"
             "виртуального последовательного порта в шину IBUS»). Каждый отправитель\n"
             "читает свой пакет обратно с шины; чтобы увидеть, как он возвращается\n"
             "(при включённом и ibus2cdc), отправьте его через\n"
             "`tavrel monitor PORT --send \"SRC DST DATA...\"`: порт принадлежит одной\n"
             "программе за раз.\n"
             "\n"
             "  --repeat N      отправить пакет N раз\n"
             "  --interval MS   с --repeat — MS миллисекунд между ними (по умолчанию 100)\n"
             "\n"
             "  tavrel send ttyACM0 MFL RAD 32 11          # громкость + как с руля\n"
             "  tavrel send ttyACM0 --raw 50 04 68 32 11 1F\n");

// Declared ahead because the table below needs the function's address, while its body reaches the
// table through UsageText. The declaration has to stay inside the unnamed namespace; outside it,
// this would name a different function from the one defined below.
int CmdHelp(Words args);

// In the order of the tool's help.
const Command kCommands[] = {
    {"ports", "", "--long", kPorts, CmdPorts},
    {"find", "[PORT]...", "", kFind, CmdFind},
    {"udev-rule", "PORT", "--install", kUdevRule, CmdUdevRule},
    {"report", "PORT [FILE]", "--seconds=", kReport, CmdReport},
    {"identify", "PORT", "", kIdentify, CmdIdentify},
    {"read", "PORT FILE", "", kRead, CmdRead},
    {"write", "PORT FILE", "--verify", kWrite, CmdWrite},
    {"show", "FILE", "--json", kShow, CmdShow},
    {"set", "FILE ROW VALUE...", "", kSet, CmdSet},
    {"diff", "A B", "", kDiff, CmdDiff},
    {"import", "JSON FILE", "", kImport, CmdImport},
    {"monitor", "[PORT]",
     "--count= --seconds= --save= --from= --json --by-message --summary --only= --send=", kMonitor,
     CmdMonitor},
    {"send", "PORT PACKET...", "--raw --repeat= --interval=", kSend, CmdSend},
    {"help", "[COMMAND]", "", kHelp, CmdHelp},
};

// Handles three cases through one call to UsageText: no name gives the general help, a known name
// gives that command's help, and an unknown name gives an empty text, which is turned into a usage
// error with a possible suggestion.
int CmdHelp(Words args) {
    // value(0) gives an empty string when there is no operand, where indexing would go out of
    // range. An operand that is itself empty is therefore treated like a missing one.
    const QString name = args.text.value(0);
    const QString text = UsageText(name);
    // Empty can only mean an unknown name here, because an empty name has already been answered
    // with the general help.
    if (text.isEmpty())
        return UnknownCommand(name);
    Out(text);
    return kOk;
}

} // namespace

// Returns a pointer into the constant table, valid for the whole run and not to be freed, or
// nullptr for an unknown name. The comparison is exact and respects case, so "Find" is not "find";
// tolerance for typing errors is left to UnknownCommand.
const Command* FindCommand(const QString& name) {
    // The loop variable must stay a reference: its address is returned, and the address of a copy
    // would dangle as soon as the function ends.
    for (const Command& c : kCommands)
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

// Lists the names in table order, which is also the order of the general help. As the list is
// built from the table, a new entry becomes available for suggestions with no further change.
QStringList CommandNames() {
    QStringList names;
    for (const Command& c : kCommands)
        names.append(QString::fromLatin1(c.name));
    return names;
}

// Reports a name that is not in the table and returns the status of UsageError, so callers can
// return the result directly, as CmdHelp does.
int UnknownCommand(const QString& name) {
    // An empty result means there is no suggestion to offer, and the message then names only what
    // was typed.
    const QString near = Nearest(name, CommandNames());
    // The command passed to UsageError is empty because no valid command is involved, whereas
    // CmdReport passes its own name. The longer message fills both places with a single call of
    // arg, so a typed name that itself contains "%2" is not replaced by the suggestion, as it
    // could be with two chained calls.
    return UsageError(QString(), near.isEmpty()
                                     ? Cli::tr("неизвестная команда «%1»").arg(name)
                                     : QCoreApplication::translate(
                                           "Cli", "неизвестная команда «%1»; может быть, «%2»?")
                                           .arg(name, near));
}

// An empty command means the tool itself, and an unknown one gives an empty string, which callers
// use as the sign that there is no such command. Check for that before printing.
QString UsageText(const QString& command) {
    if (command.isEmpty())
        return QCoreApplication::translate("Usage", kTool);
    const Command* c = FindCommand(command);
    // The context has to be the same "Usage" that marks the literals above; with another one the
    // lookup would find nothing and the Russian source would come back in every language. The null
    // check covers names that are not in the table.
    return c ? QCoreApplication::translate("Usage", c->usage) : QString();
}
