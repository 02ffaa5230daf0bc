#pragma once
// The prompt of an unattended run: nobody is there to answer, so every
// question is answered as if cancelled (a message with only OK as if read),
// every chooser is cancelled, and the last question asked is kept, since it
// usually says why a run could not go on. Installs itself for its lifetime.

#include "base/ui/prompt.h"

namespace velmora {

class UnattendedPrompt : public StandIn<Prompt>
{
public:
    // The text of the last question asked, or "" when none was.
    QString lastQuestion() const { return m_lastQuestion; }

    PromptAnswer ask(QWidget *parent, PromptKind kind, PromptButtons buttons, const QString &text,
                     const QString &caption) override;
    QString chooseOpenFile(QWidget *parent, FileChoice &choice) override;
    QString chooseSaveFile(QWidget *parent, FileChoice &choice) override;
    QColor chooseColour(QWidget *parent, const QColor &initial) override;

private:
    QString m_lastQuestion;
};

}  // namespace velmora
