#pragma once
// The configuration as JSON: what `show --json` prints and what `import`
// builds a file from, so that the one reads what the other writes.

#include "ConfigImage.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// The most JSON that import takes, from a file or standard input alike. A
// configuration's JSON is a few kilobytes; more is refused, never cut short.
constexpr qint64 kMaxJsonSize = 1 << 20;

// The most bytes after the 155th that the JSON carries: their hexadecimal
// with the rows stays well within kMaxJsonSize.
constexpr qint64 kMaxTailSize = 1 << 18;

// Why the bytes after the image (a file's, or "tail") are more than
// kMaxTailSize: the same limit for show --json and import.
QString TailTooLongText();

// The rows in the window's order with their decoded values, the two
// switches, the whole image in hexadecimal, and as "tail" the bytes a file
// holds after the image when there are any.
QJsonObject ConfigToJson(const ConfigImage& img, const QByteArray& tail);

// Builds an image from such an object. The raw bytes come first: the
// "image" when present, otherwise the start image with each row's "bytes"
// and, for a pin with bytes, the direction its "kind" gives. Then every row
// whose decoded values (kind, page, key, modifiers, function, invert) or
// switch differs from what those bytes hold is written anew from them. So an
// unchanged object gives back every byte, and an edited value takes effect.
// "slot" must be the row's own; "text" is not read. D7's direction is the one
// its bytes give: a "kind" that would change it is refused, as in the window.
// tail is "tail" when the object has one (empty text: no bytes after the
// image). Returns false with a one-line reason for text that is no such
// object, unknown names, values of the wrong type, unknown or out of range,
// and values that have no place in their row; img may then hold
// some of the values read before the fault.
bool ConfigFromJson(const QByteArray& json, ConfigImage& img, std::optional<QByteArray>& tail,
                    QString& error);
