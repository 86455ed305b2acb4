/*
 * Puts Windows-style message box flags and "|"-joined file filters on top of Qt's dialogs.
 * ShowMessage and MaySaveTo both ask through MessageBoxW, while Execute() reads the public fields
 * of TFileDialog, runs the dialog and writes the choice back to them. Those fields carry the state
 * from one Execute() to the next.
 */
#include "Dialogs.h"

#include "ConfigFile.h"
#include "FormFont.h"
#include "Toolkit.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <algorithm>

namespace {

QWidget* OwnerOr(QWidget* owner) {
    if (owner)
        return owner;
    return TForm::MainForm();
}

} // namespace

int MessageBoxW(QWidget* owner, const QString& text, const QString& caption, unsigned flags) {
    QMessageBox box(OwnerOr(owner));
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setWindowTitle(caption);
    box.setText(text);
    // Keeps file names and other text with "<" or "&" from being read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setFont(FormFont());
    // The icon bits are tested in this order, so with several set the first match wins.
    if (flags & MB_ICONERROR)
        box.setIcon(QMessageBox::Critical);
    else if (flags & MB_ICONQUESTION)
        box.setIcon(QMessageBox::Question);
    else if (flags & MB_ICONINFORMATION)
        box.setIcon(QMessageBox::Information);
    // The low four bits are one number, not separate flags: MB_ICONQUESTION | MB_YESNO is 0x24,
    // and masking leaves 4. Other values than the two tested get a lone OK button.
    if ((flags & 0x0Fu) == MB_YESNO) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else if ((flags & 0x0Fu) == MB_YESNOCANCEL) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    box.exec();
    // Without a clicked button this is NoButton, which falls through to IDOK.
    const QMessageBox::StandardButton answer = box.standardButton(box.clickedButton());
    if (answer == QMessageBox::Yes)
        return IDYES;
    if (answer == QMessageBox::No)
        return IDNO;
    if (answer == QMessageBox::Cancel)
        return IDCANCEL;
    return IDOK;
}

void ShowMessage(const QString& text) {
    // Null while no window of the program is active; the main form owns the box then.
    QWidget* owner = QApplication::activeWindow();
    if (!owner)
        owner = TForm::MainForm();
    QString title = QGuiApplication::applicationDisplayName();
    MessageBoxW(owner, text, title, MB_OK);
}

bool MaySaveTo(QWidget* owner, const QString& name, const QString& caption) {
    const QString refusal = SaveRefusal(name);
    if (!refusal.isEmpty()) {
        MessageBoxW(owner, refusal, caption, MB_ICONERROR);
        return false;
    }
    const QFileInfo info(name);
    // The question comes up only for an existing name that is not a folder; otherwise the save
    // goes on unasked.
    return !info.exists() || info.isDir() ||
           MessageBoxW(
               owner,
               QCoreApplication::translate("TForm1", "Перезаписать имеющийся файл %1?").arg(name),
               QCoreApplication::translate("TForm1", "Файл уже существует"),
               MB_ICONQUESTION | MB_YESNO) == IDYES;
}

// "Файлы конфигурации|*.tvr|Все файлы|*.*" becomes "Файлы конфигурации (*.tvr)" and "Все файлы
// (*)".
QStringList NameFiltersOf(const QString& filter) {
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // A last description without its pattern is left out, and an empty filter gives an empty list.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        }
        result.append(parts.at(i) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                      QLatin1Char(')'));
    }
    return result;
}

bool TFileDialog::Execute() {
    QFileDialog dialog(OwnerOr(owner_));
    dialog.setObjectName(IsSave() ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(IsSave() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (IsSave())
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!Title.isEmpty())
        dialog.setWindowTitle(Title);
    const QStringList filters = NameFiltersOf(Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex counts from 1 and is clamped: 5 with two filters selects the second, at
        // index 1. The check for an empty list keeps the clamp's bounds in order.
        dialog.selectNameFilter(filters.at(std::clamp(FilterIndex, 1, int(filters.size())) - 1));
    }
    dialog.setDefaultSuffix(DefaultExt);
    if (!FileName.isEmpty()) {
        const QFileInfo info(FileName);
        // A bare or relative name leaves the starting folder as it is; only its last part is
        // preselected.
        if (info.isAbsolute())
            dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    // Leaving the dialog without a choice changes neither FileName nor FilterIndex.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    FileName = chosen.first();
    const int chosenFilter = int(filters.indexOf(dialog.selectedNameFilter()));
    // Without filters the lookup gives -1, and FilterIndex keeps its value.
    if (chosenFilter >= 0)
        FilterIndex = chosenFilter + 1;
    return true;
}
