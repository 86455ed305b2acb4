/*
 * Gathers a stream in repeated reads, each asking only for what is still missing up to the limit.
 */
#include "StreamRead.h"

#include "SystemText.h"

#include <QFile>

#include <cstdio>

bool ReadUpTo(QFileDevice& device, qint64 maxBytes, QByteArray& data, QString& error) {
    data.clear();
    while (data.size() < maxBytes) {
        const QByteArray part = device.read(maxBytes - data.size());
        if (part.isEmpty()) {
            // An empty read is the end, unless the device says it failed.
            if (device.error() != QFileDevice::NoError) {
                error = TrimSystemText(device.errorString());
                data.clear();
                return false;
            }
            break;
        }
        data += part;
    }
    // Reaching maxBytes is a success too, so a caller that must notice longer input has to ask for
    // one byte more than it accepts.
    return true;
}

bool ReadStandardInput(qint64 maxBytes, QByteArray& data, QString& error) {
    data.clear();
    QFile in;
    // Unbuffered keeps QFile from reading ahead past the limit. Opened from a descriptor with the
    // default flags, it leaves standard input open when it is destroyed.
    if (!in.open(fileno(stdin), QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        error = TrimSystemText(in.errorString());
        return false;
    }
    return ReadUpTo(in, maxBytes, data, error);
}
