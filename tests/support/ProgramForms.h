#pragma once
// The program's forms for the tests that drive the main window: made and
// started as the program makes them, and the rows they show.

#include <QStringList>

namespace testsupport {

// Makes the forms as the program's start does (Form1; the pickers at their
// first use), shows and activates the main window and runs the event loop
// until the work put off until after the start has run. A failure is added
// to the running test.
void StartProgramForms();
// Closes the port if the window is connected and deletes the forms.
void EndProgramForms();

// What the 19 rows show, in row order, and what they should show for the
// program's image: the row texts of its slots.
QStringList RowTexts();
QStringList ExpectedRowTexts();

} // namespace testsupport
