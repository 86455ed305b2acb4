#pragma once
// Reading and writing configuration files: exactly the 155 bytes of the image.
//
// Configuration files are regular files. A pipe, a device, a folder or a
// socket is refused at once, for loading and for saving, and nothing is
// replaced. File names are kept as the system takes them (FilePlatform.h):
// the window's names, which are text, are refused when the system would get
// a different name.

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
bool ReadFileHead(const QByteArray& name, QByteArray& delivered, QString& error);
bool ReadFileHead(const QString& name, QByteArray& delivered, QString& error);

// Loads a file into img. The image changes only when the file is accepted.
LoadStatus LoadConfigFile(const QByteArray& name, ConfigImage& img, QString& error);
LoadStatus LoadConfigFile(const QString& name, ConfigImage& img, QString& error);

// The same from standard input, whatever it is: a pipe given on purpose.
LoadStatus LoadConfigStandardInput(ConfigImage& img, QString& error);

// Why a save to name would be refused before anything is written, or an
// empty text: the name must be missing, a regular file, or a link to one.
QString SaveRefusal(const QByteArray& name);
QString SaveRefusal(const QString& name);

// Writes the 155 bytes of img through a temporary file beside the file that
// replaces it only once it is complete, so a failed save never harms an
// existing file. A replaced file keeps its owner, group and mode; a link
// keeps leading to it.
bool SaveConfigFile(const QByteArray& name, const ConfigImage& img, QString& error);

// Saves any content under the rules of a configuration file's save (the
// same refusals, the temporary file beside it, the owner and mode kept): a
// bus capture, say.
bool SaveFileContent(const QString& name, const QByteArray& content, QString& error);
bool SaveConfigFile(const QString& name, const ConfigImage& img, QString& error);

// The same, but whatever the file holds after its first 155 bytes stays:
// for changing a file in place.
bool UpdateConfigFile(const QByteArray& name, const ConfigImage& img, QString& error);
