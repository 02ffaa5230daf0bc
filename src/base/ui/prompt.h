#pragma once
// Every message box, question and file or colour chooser goes through the
// current Prompt: the program installs dialogs, tests install a
// ScriptedPrompt that answers from a script and records what was asked, so
// that no test ever blocks on a modal window.

#include "base/swappable.h"

#include <QColor>
#include <QString>

class QWidget;

namespace velmora {

enum class PromptKind { Warning, Error, Information, Confirmation, Plain };
// SaveDontSaveCancel asks Yes, No and Cancel with the buttons named "Save",
// "Don't Save" and "Cancel".
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, SaveDontSaveCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };

// What a file chooser is asked for. `filter` uses the "Name|*.ext|Name|*.ext"
// form; `filterIndex` is 1-based, in and out.
struct FileChoice {
    QString caption;
    QString folder;
    QString fileName;
    QString filter;
    QString defaultSuffix;
    int filterIndex = 1;
    bool confirmOverwrite = true;
};

class Prompt : public Swappable<Prompt>
{
public:
    virtual ~Prompt() = default;

    virtual PromptAnswer ask(QWidget *parent, PromptKind kind, PromptButtons buttons, const QString &text,
                             const QString &caption = QString())
        = 0;
    // The chosen path, or "" when the user cancels. Updates choice.filterIndex.
    virtual QString chooseOpenFile(QWidget *parent, FileChoice &choice) = 0;
    virtual QString chooseSaveFile(QWidget *parent, FileChoice &choice) = 0;
    // An invalid colour when the user cancels.
    virtual QColor chooseColour(QWidget *parent, const QColor &initial) = 0;

    // The real dialogs, used unless something else was installed.
    static Prompt &defaultInstance();
};

// The real dialogs.
class DialogPrompt : public Prompt
{
public:
    PromptAnswer ask(QWidget *parent, PromptKind kind, PromptButtons buttons, const QString &text,
                     const QString &caption) override;
    QString chooseOpenFile(QWidget *parent, FileChoice &choice) override;
    QString chooseSaveFile(QWidget *parent, FileChoice &choice) override;
    QColor chooseColour(QWidget *parent, const QColor &initial) override;
};

// Turns "Name|*.a;*.b|Other|*.c" into the "Name (*.a *.b);;Other (*.c)" a
// Qt file dialog takes.
QString QtFileFilter(const QString &filter);

}  // namespace velmora
