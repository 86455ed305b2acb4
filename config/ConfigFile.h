#pragma once
// Reading and writing configuration files: exactly the 155 bytes of the image.

#include "ConfigImage.h"

#include <QByteArray>
#include <QString>

enum class LoadStatus {
    Loaded,      // accepted and copied into the image
    NotAccepted, // read, but short or with a wrong marker or format byte
    Failed,      // could not be opened or read; error holds the reason
};

// A file is accepted when the read delivered exactly 155 bytes starting with
// FF FF 01. Nothing else is tested.
bool IsAcceptedFile(const QByteArray& delivered);

// Reads at most 155 bytes of a file's content; what follows is never read.
// Returns false with the reason when the file cannot be opened or read.
bool ReadFileHead(const QString& path, QByteArray& delivered, QString& error);

// Loads a file into img. The image changes only when the file is accepted.
LoadStatus LoadConfigFile(const QString& path, ConfigImage& img, QString& error);

// Writes the 155 bytes of img through a temporary file beside path that
// replaces it only once it is complete, so a failed save never harms an
// existing file.
bool SaveConfigFile(const QString& path, const ConfigImage& img, QString& error);
