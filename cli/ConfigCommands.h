#pragma once
// The tool's commands on configurations: ports, identify, read, write, show,
// set, diff and import. Each takes the words after its name and gives the
// exit status.

#include "CliCommon.h"
#include "ConfigImage.h"

// One line of `show` for a row: name, kind and the text the window shows;
// and the lines of the two switches.
QString RowLine(const ConfigImage& img, int row);
QString SwitchLines(const ConfigImage& img);

int CmdPorts(Words args);
int CmdIdentify(Words args);
int CmdRead(Words args);
int CmdWrite(Words args);
int CmdShow(Words args);
int CmdSet(Words args);
int CmdDiff(Words args);
int CmdImport(Words args);
