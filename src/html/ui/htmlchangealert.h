#pragma once
// How the program asks the HTML change alert: the alert window, shown
// modally, unless something else was installed (tests install a
// ScriptedHtmlAlert, so no test waits on the modal window).

#include "base/swappable.h"

class QWidget;

namespace velmora {

class HtmlChangeAlert : public Swappable<HtmlChangeAlert>
{
public:
    virtual ~HtmlChangeAlert() = default;
    // True when the user agrees to edit the HTML text.
    virtual bool ask(QWidget *parent) = 0;

    // The alert window, used unless something else was installed.
    static HtmlChangeAlert &defaultInstance();
};

// The alert window, shown modally.
class WindowHtmlAlert : public HtmlChangeAlert
{
public:
    bool ask(QWidget *parent) override;
};

}  // namespace velmora
