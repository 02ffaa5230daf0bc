/*
 * ask() counts the question and sets the real window's check box. It then clicks the button picked
 * by the next queued answer and returns the window's own answer.
 */
#include "support/standins/scriptedhtmlalert.h"

#include "html/ui/htmlwarnwindow.h"

#include <QCheckBox>
#include <QPushButton>

namespace velmora {

bool ScriptedHtmlAlert::ask(QWidget *parent)
{
    ++asked;
    HtmlWarnWindow window(parent);
    window.chkHTML()->setChecked(dontShowAgain);
    const bool yes = answers.isEmpty() ? false : answers.dequeue();
    (yes ? window.butYes() : window.butNo())->click();
    return window.answeredYes();
}

}  // namespace velmora
