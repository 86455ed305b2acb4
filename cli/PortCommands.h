#pragma once
// The tool's commands that find the device and explain its port: find and
// udev-rule.
// Each takes the words after its name and gives the exit status.

#include "CliCommon.h"

int CmdFind(Words args);
int CmdUdevRule(Words args);
