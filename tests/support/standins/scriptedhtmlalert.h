#pragma once
// An HTML change alert for tests: each question makes the real alert window
// and answers it with its buttons, from a queue filled beforehand (No when
// the queue is empty), ticking "don't show again" when asked to, without
// ever showing it modally. Installs itself for its lifetime.

#include "html/ui/htmlchangealert.h"

#include <QQueue>

namespace velmora {

class ScriptedHtmlAlert : public StandIn<HtmlChangeAlert>
{
public:
    bool ask(QWidget *parent) override;

    QQueue<bool> answers;        // true presses Yes, false No
    bool dontShowAgain = false;  // tick the check box before answering
    int asked = 0;
};

}  // namespace velmora
