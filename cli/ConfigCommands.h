#pragma once
// The tool's commands on configurations: ports, identify, read, write, show,
// set, diff and import. Each takes the words after its name and gives the
// exit status.

#include "CliCommon.h"

int CmdPorts(Words args);
int CmdIdentify(Words args);
int CmdRead(Words args);
int CmdWrite(Words args);
int CmdShow(Words args);
int CmdSet(Words args);
int CmdDiff(Words args);
int CmdImport(Words args);
