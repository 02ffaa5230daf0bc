/*
 * Shows the program's message boxes, file choosers and colour chooser through Qt's own dialogs.
 * ask() maps the program's kinds and button sets onto a QMessageBox, then maps the button pressed
 * back onto a PromptAnswer. Both file choosers go through runFileDialog. It turns the "Name|*.ext"
 * filter into Qt's form with QtFileFilter and carries the 1-based filter index in and out through
 * the FileChoice. defaultInstance() hands out one DialogPrompt kept for the whole run.
 */
#include "base/ui/prompt.h"

#include "base/stringtable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace velmora {

namespace {

// The return after the switch covers a value outside the enum's named ones, which gets a lone Ok
// button.
QMessageBox::StandardButtons standardButtons(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok:
        return QMessageBox::Ok;
    case PromptButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case PromptButtons::SaveDontSaveCancel:
        return QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon icon(PromptKind kind)
{
    switch (kind) {
    case PromptKind::Warning:
        return QMessageBox::Warning;
    case PromptKind::Error:
        return QMessageBox::Critical;
    case PromptKind::Information:
        return QMessageBox::Information;
    case PromptKind::Confirmation:
        return QMessageBox::Question;
    case PromptKind::Plain:
        return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

QFileDialog::Options dialogOptions()
{
    // Tests and the offscreen platform never show native dialogs.
    return QFileDialog::DontUseNativeDialog;
}

}  // namespace

// A function-local static: the one DialogPrompt is built on the first call, and every later call
// returns that same object.
Prompt &Prompt::defaultInstance()
{
    static DialogPrompt dialogs;
    return dialogs;
}

PromptAnswer DialogPrompt::ask(QWidget *parent, PromptKind kind, PromptButtons buttons, const QString &text,
                               const QString &caption)
{
    // An empty caption gives the window the application's name as its title.
    QMessageBox box(icon(kind), caption.isEmpty() ? QApplication::applicationName() : caption, text,
                    standardButtons(buttons), parent);
    // The three buttons take their texts from the string table, and Save becomes the default, so
    // Return saves.
    if (buttons == PromptButtons::SaveDontSaveCancel) {
        box.button(QMessageBox::Save)->setText(LoadStr(12));
        box.button(QMessageBox::Discard)->setText(LoadStr(10256));
        box.button(QMessageBox::Cancel)->setText(LoadStr(7));
        box.setDefaultButton(QMessageBox::Save);
    }
    // Save counts as Yes and Discard as No; any other result, Cancel included, comes back as
    // Cancel.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    case QMessageBox::Yes:
    case QMessageBox::Save:
        return PromptAnswer::Yes;
    case QMessageBox::No:
    case QMessageBox::Discard:
        return PromptAnswer::No;
    default:
        return PromptAnswer::Cancel;
    }
}

// Reads the string in pairs, a name and then its patterns. A last name without patterns is
// dropped, and an empty string gives an empty result. A name that already carries a pattern list
// loses it: "Pages (*.htm)|*.htm;*.html|All|*" becomes "Pages (*.htm *.html);;All (*)".
QString QtFileFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(u';', u' ');
        const QString name = parts.at(i);
        filters << (name.contains(u'(') ? name.left(name.indexOf(u'(')).trimmed() : name)
                       + QStringLiteral(" (") + patterns + u')';
    }
    return filters.join(QStringLiteral(";;"));
}

namespace {

QString runFileDialog(QWidget *parent, FileChoice &choice, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, choice.caption, choice.folder, QtFileFilter(choice.filter));
    dialog.setOptions(dialogOptions());
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!choice.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(choice.defaultSuffix);
    if (!choice.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = dialog.nameFilters();
    // An index outside 1 to the number of filters leaves the dialog's own choice untouched.
    if (choice.filterIndex >= 1 && choice.filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(choice.filterIndex - 1));
    if (!choice.fileName.isEmpty())
        dialog.selectFile(choice.fileName);
    // On cancel the result is empty and filterIndex keeps the value it came in with.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // indexOf gives -1 for a filter not in the list, which makes the index 0.
    choice.filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return dialog.selectedFiles().constFirst();
}

}  // namespace

QString DialogPrompt::chooseOpenFile(QWidget *parent, FileChoice &choice)
{
    return runFileDialog(parent, choice, QFileDialog::AcceptOpen);
}

QString DialogPrompt::chooseSaveFile(QWidget *parent, FileChoice &choice)
{
    return runFileDialog(parent, choice, QFileDialog::AcceptSave);
}

QColor DialogPrompt::chooseColour(QWidget *parent, const QColor &initial)
{
    return QColorDialog::getColor(initial, parent);
}

}  // namespace velmora
