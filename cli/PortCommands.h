#pragma once
// The tool's commands that find the device and explain its port: find,
// udev-rule and report.
// Each takes the words after its name and gives the exit status.

#include "CliCommon.h"

int CmdFind(Words args);
int CmdUdevRule(Words args);
int CmdReport(Words args);
