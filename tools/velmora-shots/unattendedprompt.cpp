/*
 * Answers prompts with nobody there. It stores each question's text, returns Ok only when the
 * buttons are exactly PromptButtons::Ok and Cancel otherwise, and gives empty results from every
 * chooser.
 */
#include "unattendedprompt.h"

namespace velmora {

PromptAnswer UnattendedPrompt::ask(QWidget *, PromptKind, PromptButtons buttons, const QString &text,
                                   const QString &)
{
    m_lastQuestion = text;
    return buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::Cancel;
}

QString UnattendedPrompt::chooseOpenFile(QWidget *, FileChoice &)
{
    return QString();
}

QString UnattendedPrompt::chooseSaveFile(QWidget *, FileChoice &)
{
    return QString();
}

QColor UnattendedPrompt::chooseColour(QWidget *, const QColor &)
{
    return QColor();
}

}  // namespace velmora
