/*
 * Lists serial ports from one replaceable source, filters them by the platform's name rule and
 * formats them for display. AvailablePorts asks the source afresh on each call, and the entries
 * for the port box are its names. The source is state shared by the whole program: the two setters
 * replace it, and while it is empty the system's own list is used. The text functions and the path
 * functions depend on their arguments and the platform alone.
 */
#include "PortDiscovery.h"

#include "PortPlatform.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

namespace {
#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

PortSource& Source() {
    static PortSource source;
    return source;
}

QList<PortInfo> SourcePorts() {
    const PortSource& source = Source();
    return source ? source() : SystemSerialPorts();
}

QStringList NamesOf(const QList<PortInfo>& ports) {
    QStringList names;
    for (const PortInfo& port : ports)
        names << port.name;
    return names;
}

// Each id is padded to four hex digits: 0x16c0 and 0x5e1 give "16c0:05e1". Without ids the text is
// empty, which callers show as a dash or leave out.
QString IdsText(const PortInfo& port) {
    if (!port.hasIds)
        return QString();
    return QStringLiteral("%1:%2")
        .arg(port.vendorId, 4, 16, QLatin1Char('0'))
        .arg(port.productId, 4, 16, QLatin1Char('0'));
}

// The maker and the product as one name; a product named after its maker
// is not given the maker twice.
QString MakerAndProduct(const PortInfo& port) {
    const QString maker = port.manufacturer.simplified();
    const QString product = port.description.simplified();
    // With no maker the product stands alone, even if it is empty too. The comparison ignores
    // case, so maker "Abc" and product "ABC Adapter" give "ABC Adapter".
    if (maker.isEmpty() || product.startsWith(maker, Qt::CaseInsensitive))
        return product;
    if (product.isEmpty())
        return maker;
    return maker + QLatin1Char(' ') + product;
}
} // namespace

bool IsComPortName(const QString& name) {
    if (!name.startsWith(QLatin1String("COM"), Qt::CaseSensitive))
        return false;
    if (name.size() <= 5)
        return true;
    // COM100 and above: USB serial adapters reach such numbers.
    for (qsizetype i = 3; i < name.size(); ++i) {
        // Compared with ASCII 0 to 9, so digits of other scripts are refused. "COM12X" fails here,
        // while "COMX" was accepted above by its length.
        if (name[i] < u'0' || name[i] > u'9')
            return false;
    }
    return true;
}

QStringList PortEntries(const QStringList& systemNames, bool comRule) {
    QStringList entries;
    for (const QString& name : systemNames) {
        if (!comRule || IsComPortName(name))
            entries << name;
    }
    return entries;
}

// Both loops check length before they read, so a last name without its NUL is still taken and
// nothing past the end is touched. For "A", NUL, "BC", NUL, NUL with length 6, start goes 0, 2, 5
// and stops at the empty name.
QStringList SplitDeviceList(const char16_t* list, qsizetype length) {
    QStringList names;
    qsizetype start = 0;
    while (start < length && list[start] != u'\0') {
        qsizetype end = start;
        while (end < length && list[end] != u'\0')
            ++end;
        names << QString::fromUtf16(list + start, end - start);
        start = end + 1;
    }
    return names;
}

QList<PortInfo> SystemSerialPorts() {
    return portplatform::DevicePorts();
}

QStringList SystemPortNames() {
    return NamesOf(SystemSerialPorts());
}

void SetPortSource(PortSource source) {
    Source() = std::move(source);
}

void SetPortNameSource(PortNameSource source) {
    // Checked before wrapping, because the lambda below is never empty: it would hide the system's
    // list and throw when it called the empty source.
    if (!source) {
        Source() = {};
        return;
    }
    // The names are asked for at each listing, not once here. The ports made from them keep hasIds
    // false.
    Source() = [source = std::move(source)] {
        QList<PortInfo> ports;
        for (const QString& name : source()) {
            PortInfo port;
            port.name = name;
            ports << port;
        }
        return ports;
    };
}

QList<PortInfo> AvailablePorts() {
    QList<PortInfo> ports;
    for (const PortInfo& port : SourcePorts()) {
        if (!kPlatformComRule || IsComPortName(port.name))
            ports << port;
    }
    return ports;
}

QStringList AvailablePortEntries() {
    return NamesOf(AvailablePorts());
}

// Unknown parts are skipped before joining, so no stray commas appear.
QString PortDetailsText(const PortInfo& port) {
    QStringList parts;
    const QString name = MakerAndProduct(port);
    if (!name.isEmpty())
        parts << name;
    if (port.hasIds)
        parts << IdsText(port);
    const QString serial = port.serialNumber.simplified();
    if (!serial.isEmpty())
        parts << QCoreApplication::translate("PortDiscovery", "№ %1").arg(serial);
    return parts.join(QStringLiteral(", "));
}

QStringList PortColumns(const PortInfo& port) {
    const auto orDash = [](const QString& text) {
        const QString t = text.simplified();
        return t.isEmpty() ? QStringLiteral("-") : t;
    };
    return {port.name, orDash(IdsText(port)), orDash(port.serialNumber), orDash(port.manufacturer),
            orDash(port.description)};
}

QString PortTable(const QList<PortInfo>& ports) {
    QList<QStringList> rows;
    QList<qsizetype> widths;
    for (const PortInfo& port : ports) {
        rows << PortColumns(port);
        // Makes room for the columns at the first row, starting at width 0; later rows have the
        // same count, so their widths are kept.
        widths.resize(rows.last().size(), 0);
        for (qsizetype c = 0; c < rows.last().size(); ++c)
            widths[c] = std::max(widths[c], rows.last()[c].size());
    }
    QString table;
    for (const QStringList& row : rows) {
        QString line;
        for (qsizetype c = 0; c < row.size(); ++c) {
            // Two spaces part the columns: if the widest name has 7 characters, the next column
            // starts after 9. The last column is left unpadded, so lines have no trailing blanks
            // from it.
            if (c + 1 < row.size())
                line += row[c].leftJustified(widths[c] + 2);
            else
                line += row[c];
        }
        table += line + QLatin1Char('\n');
    }
    return table;
}

// Windows needs the prefix for COM10 and above, which do not open by their bare name; it works for
// the lower numbers as well.
QString DevicePathFor(const QString& name, bool windows) {
    if (windows)
        return QStringLiteral("\\\\.\\") + name;
    if (name.startsWith(QLatin1Char('/')))
        return name;
    return QStringLiteral("/dev/") + name;
}

QString DevicePath(const QString& name) {
    return DevicePathFor(name, kWindows);
}
