#pragma once
// The tool's words for what went wrong on the link, in the program's
// language: the window's words where the window says the same.

#include "LinkFault.h"

#include <QString>

QString LinkText(const LinkFailure& failure);
