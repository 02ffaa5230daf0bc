#pragma once
// How the program asks the HTML change alert: the alert window, shown
// modally, unless something else was installed (tests install a
// ScriptedHtmlAlert, so no test waits on the modal window).

class QWidget;

namespace velmora {

class HtmlChangeAlert
{
public:
    virtual ~HtmlChangeAlert() = default;
    // True when the user agrees to edit the HTML text.
    virtual bool ask(QWidget *parent) = 0;

    static HtmlChangeAlert &current();
    // Installs `alert` (not owned) or, with null, the window again.
    static void install(HtmlChangeAlert *alert);
};

// The alert window, shown modally.
class WindowHtmlAlert : public HtmlChangeAlert
{
public:
    bool ask(QWidget *parent) override;
};

}  // namespace velmora
