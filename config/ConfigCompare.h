#pragma once
// Comparing two configuration images: whether the configuration differs at
// all, and which of the window's rows and switches differ, with their texts.

#include "ConfigRows.h"

#include <QString>
#include <vector>

// True when bytes 4 to 153 (flags, reserved, direction masks and slots) are
// equal. The marker, format, command and checksum bytes are left out: the
// exchanges with the device rewrite command and checksum, so they say nothing
// about what the user configured.
bool SameConfiguration(const ConfigImage& a, const ConfigImage& b);

// One row or pass-through switch that differs between two images.
struct ConfigChange {
    enum Kind { Row, Switch } kind;
    int index;    // index into kRows for a row, or the switch's index
    QString a, b; // what each image holds there
};

// The rows (in the window's order) and then the switches whose content
// differs. A row differs when its direction or its slot's bytes differ; each
// side is the row's text, "none" for the empty text. Where both texts are
// the same (bytes that no text shows), each side also names its kind and
// bytes in brackets, so the difference can be seen. A switch is "on" or "off".
std::vector<ConfigChange> ConfigChanges(const ConfigImage& a, const ConfigImage& b);
