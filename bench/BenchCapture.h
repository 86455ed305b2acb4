#pragma once
// The bus capture that a bench plays, named by its first argument.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <vector>

// Reads the capture named by argv[1] into capture; says why and gives false
// when none is named (with the bench's usage) or it cannot be read.
inline bool LoadCapture(int argc, char** argv, const char* usage, std::vector<uint8_t>& capture) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return false;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot read\n", argv[1]);
        return false;
    }
    const QByteArray bytes = file.readAll();
    capture.assign(bytes.begin(), bytes.end());
    return true;
}
