#pragma once
// Runs the command-line tool as a user would; files and images from the
// shared test support.

#include "TestFiles.h"
#include "TestImages.h"
#include "TestProcess.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

using testsupport::ImageData;
using testsupport::ReadFile;
using testsupport::StartImage;
using testsupport::WriteFile;
using CliResult = testsupport::ProgramResult;

// Runs tavrel with args; prepare may redirect or close its standard
// streams first. A run that does not end by itself is killed and fails.
inline CliResult RunCli(const QStringList& args,
                        const std::function<void(QProcess&)>& prepare = {}) {
    return testsupport::RunProgram(QStringLiteral(TAVREL_EXE), args, prepare, 20000);
}
