#pragma once
// The configuration as JSON: what `show --json` prints and what `import`
// builds a file from, so that the one reads what the other writes.

#include "ConfigImage.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The rows in the window's order with their decoded values, the two
// switches, and the whole image in hexadecimal.
QJsonObject ConfigToJson(const ConfigImage& img);

// Builds an image from such an object. The raw bytes come first: the
// "image" when present, otherwise the start image with each row's "bytes"
// and, for a pin with bytes, the direction its "kind" gives. Then every row
// whose decoded values (kind, page, key, modifiers, function, invert) or
// switch differs from what those bytes hold is written anew from them. So an
// unchanged object gives back every byte, and an edited value takes effect.
// "slot" must be the row's own; "text" is not read. Returns false with a
// one-line reason for text that is no such object, unknown names or values
// out of range; img is then unspecified.
bool ConfigFromJson(const QByteArray& json, ConfigImage& img, QString& error);
