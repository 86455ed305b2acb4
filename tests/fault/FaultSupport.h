#pragma once
// Shared parts of the hostile tests: the program's three forms (created once
// for the whole test program, as the program itself does), image helpers,
// and message-box steps that note when the box came up.

#include "ConfigImage.h"
#include "UiTestSupport.h"

#include <QStringList>

#include <chrono>
#include <cstdint>
#include <vector>

namespace fault {

using Bytes = std::vector<uint8_t>;

// Creates Form1, Form2 and Form3 on first use; they live until the test
// program ends. Form1 is shown.
void EnsureForms();

Bytes ImageVector(const ConfigImage& img);
// Image bytes from..to (inclusive).
Bytes ImageRange(const ConfigImage& img, int from, int to);

// A configuration of 151 bytes that differs from a fresh image everywhere
// it can, without the bus pass-through flag.
std::vector<uint8_t> Pattern(uint8_t seed);

// Fills image bytes 4 to 154 with a recognisable pattern and redraws the
// window from it.
void FillProgramImage(uint8_t seed);

// The texts of the 19 row edit boxes, and what Refresh would show for the
// program's image.
QStringList RowTexts();
QStringList RowTextsFromImage();

// Milliseconds since a fixed point; for loose bounds only.
long long NowMs();

// Answers a message box with button, recording what it showed and when it
// came up (NowMs).
uitest::Step AnswerBoxAt(QMessageBox::StandardButton button, uitest::SeenBox* seen,
                         long long* shownAt);

// Clicks button (which must be enabled) and lets the event loop run until
// every step of the script has run.
void ClickThrough(QWidget* button, uitest::ModalScript& script);

} // namespace fault
