#include "PortDiscovery.h"

#include "PortPlatform.h"

#include <utility>

namespace {
#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

PortNameSource& Source() {
    static PortNameSource source;
    return source;
}

QStringList SourceNames() {
    const PortNameSource& source = Source();
    return source ? source() : SystemPortNames();
}
} // namespace

bool IsComPortName(const QString& name) {
    if (!name.startsWith(QLatin1String("COM"), Qt::CaseSensitive))
        return false;
    if (name.size() <= 5)
        return true;
    // COM100 and above: USB serial adapters reach such numbers.
    for (qsizetype i = 3; i < name.size(); ++i) {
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

QStringList SystemPortNames() {
    return portplatform::DeviceNames();
}

void SetPortNameSource(PortNameSource source) {
    Source() = std::move(source);
}

QStringList AvailablePortEntries() {
    return PortEntries(SourceNames(), kPlatformComRule);
}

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
