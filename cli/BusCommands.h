#pragma once
// The tool's commands for the vehicle bus: watching it (monitor) and putting
// packets on it (send).

#include "CliCommon.h"

int CmdMonitor(Words args);
int CmdSend(Words args);
