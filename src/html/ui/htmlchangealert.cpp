/*
 * Supplies the default HtmlChangeAlert, a function-local static WindowHtmlAlert whose ask runs the
 * warning window modally and reports its answer.
 */
#include "html/ui/htmlchangealert.h"

#include "html/ui/htmlwarnwindow.h"

namespace velmora {

HtmlChangeAlert &HtmlChangeAlert::defaultInstance()
{
    static WindowHtmlAlert window;
    return window;
}

bool WindowHtmlAlert::ask(QWidget *parent)
{
    HtmlWarnWindow window(parent);
    window.exec();
    return window.answeredYes();
}

}  // namespace velmora
