/*
 * Every question and file chooser call is recorded before a queued answer is taken, and an empty
 * queue yields a fixed default.
 */
#include "support/standins/scriptedprompt.h"

namespace velmora {

QStringList ScriptedPrompt::questionTexts() const
{
    QStringList texts;
    for (const Question &q : questions)
        texts << q.text;
    return texts;
}

PromptAnswer ScriptedPrompt::ask(QWidget *, PromptKind kind, PromptButtons buttons, const QString &text,
                                 const QString &caption)
{
    questions.append({kind, buttons, text, caption});
    if (!answers.isEmpty())
        return answers.dequeue();
    // With no queued answer, an Ok-only question is answered Ok and any other Cancel.
    return buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::Cancel;
}

QString ScriptedPrompt::chooseOpenFile(QWidget *, FileChoice &choice)
{
    // The choice is recorded as passed in, before a queued filter index is written back into it.
    fileChoices.append(choice);
    if (!filterIndexes.isEmpty())
        choice.filterIndex = filterIndexes.dequeue();
    // An empty string is the cancelled chooser.
    return openFiles.isEmpty() ? QString() : openFiles.dequeue();
}

QString ScriptedPrompt::chooseSaveFile(QWidget *, FileChoice &choice)
{
    fileChoices.append(choice);
    return saveFiles.isEmpty() ? QString() : saveFiles.dequeue();
}

QColor ScriptedPrompt::chooseColour(QWidget *, const QColor &)
{
    return colours.isEmpty() ? QColor() : colours.dequeue();
}

}  // namespace velmora
