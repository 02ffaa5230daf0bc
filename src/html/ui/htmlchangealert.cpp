#include "html/ui/htmlchangealert.h"

#include "html/ui/htmlwarnwindow.h"

namespace velmora {

namespace {
HtmlChangeAlert *installedAlert = nullptr;
}

HtmlChangeAlert &HtmlChangeAlert::current()
{
    static WindowHtmlAlert window;
    return installedAlert ? *installedAlert : window;
}

void HtmlChangeAlert::install(HtmlChangeAlert *alert)
{
    installedAlert = alert;
}

bool WindowHtmlAlert::ask(QWidget *parent)
{
    HtmlWarnWindow window(parent);
    window.exec();
    return window.answeredYes();
}

}  // namespace velmora
