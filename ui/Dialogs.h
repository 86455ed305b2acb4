#pragma once
// Message boxes and the open and save file dialogs. All of them are modal:
// the call returns when the user has closed the box or dialog.

#include <QString>
#include <QStringList>

class QWidget;

// Flags and answers of MessageBoxW.
inline constexpr unsigned MB_OK = 0x00000000u;
inline constexpr unsigned MB_YESNOCANCEL = 0x00000003u;
inline constexpr unsigned MB_YESNO = 0x00000004u;
inline constexpr unsigned MB_ICONERROR = 0x00000010u;
inline constexpr unsigned MB_ICONQUESTION = 0x00000020u;
inline constexpr unsigned MB_ICONINFORMATION = 0x00000040u;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// A message box owned by owner (the main window; nullptr: the program's main
// form) with the text, the caption, an icon (MB_ICONERROR,
// MB_ICONINFORMATION, MB_ICONQUESTION or none) and the buttons OK, Yes and
// No (MB_YESNO), or Yes, No and Cancel (MB_YESNOCANCEL). Returns IDOK, IDYES,
// IDNO or IDCANCEL; a Yes/No box left by Escape or its close box answers
// IDNO, a Yes/No/Cancel box IDCANCEL.
int MessageBoxW(QWidget* owner, const QString& text, const QString& caption, unsigned flags);

// A plain message with an OK button, owned by the active form, under the
// program's name.
void ShowMessage(const QString& text);

// Before a save to name: a name that is no regular file is refused in a box
// under caption, before the question whether to replace an existing file.
// True when the save may go on.
bool MaySaveTo(QWidget* owner, const QString& name, const QString& caption);

// The file dialogs. Filter is a list of description|pattern pairs joined by
// "|" ("Файлы конфигурации|*.tvr|Все файлы|*.*"); patterns of one entry are
// separated by ";". DefaultExt (without the dot) is added to a name chosen
// without extension. An empty Title leaves the dialog's own title.
class TFileDialog {
  public:
    explicit TFileDialog(QWidget* owner) : owner_(owner) {}
    virtual ~TFileDialog() = default;

    QString FileName;
    QString DefaultExt;
    QString Filter;
    QString Title;
    // Which entry of Filter is preselected, counted from 1; after Execute
    // the entry the user had chosen.
    int FilterIndex = 1;

    // Shows the dialog; true when a file was chosen, its full name then being
    // in FileName.
    bool Execute();

  protected:
    virtual bool IsSave() const = 0;

  private:
    QWidget* owner_;
};

// Open dialog: any name may be typed, whether or not the file exists; the
// caller finds out when it opens the file.
class TOpenDialog : public TFileDialog {
  public:
    using TFileDialog::TFileDialog;

  protected:
    bool IsSave() const override { return false; }
};

// Save dialog: it never asks whether to overwrite an existing file; the
// caller asks that itself.
class TSaveDialog : public TFileDialog {
  public:
    using TFileDialog::TFileDialog;

  protected:
    bool IsSave() const override { return true; }
};

// The name filters a file dialog shows for a Filter of description|pattern
// pairs, "*.*" taken as every file.
QStringList NameFiltersOf(const QString& filter);
