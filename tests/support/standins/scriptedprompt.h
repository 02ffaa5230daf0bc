#pragma once
// A Prompt for tests and unattended runs: answers come from queues filled
// beforehand, and everything asked is recorded. With an empty queue a
// question is answered Cancel (or the first button that is not Cancel when
// `defaultAnswer` says so), a chooser is cancelled.

#include "base/ui/prompt.h"

#include <QList>
#include <QQueue>
#include <QStringList>

namespace velmora {

class ScriptedPrompt : public StandIn<Prompt>
{
public:
    struct Question {
        PromptKind kind;
        PromptButtons buttons;
        QString text;
        QString caption;
    };

    QQueue<PromptAnswer> answers;
    QQueue<QString> openFiles;  // paths the open chooser returns ("" = cancel)
    QQueue<QString> saveFiles;  // paths the save chooser returns ("" = cancel)
    QQueue<int> filterIndexes;  // filter the open chooser reports (1-based)
    QQueue<QColor> colours;

    QList<Question> questions;  // everything asked, in order
    QList<FileChoice> fileChoices;

    QStringList questionTexts() const;

    PromptAnswer ask(QWidget *parent, PromptKind kind, PromptButtons buttons, const QString &text,
                     const QString &caption) override;
    QString chooseOpenFile(QWidget *parent, FileChoice &choice) override;
    QString chooseSaveFile(QWidget *parent, FileChoice &choice) override;
    QColor chooseColour(QWidget *parent, const QColor &initial) override;
};

}  // namespace velmora
