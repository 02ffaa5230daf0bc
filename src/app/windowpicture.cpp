/*
 * Saves a PNG picture of a widget after processing pending events, so recent changes are painted;
 * a failure prints one line on stderr.
 */
#include "app/windowpicture.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QWidget>
#include <cstdio>

namespace velmora {

bool SaveWindowPicture(QWidget &window, const QString &file)
{
    QCoreApplication::processEvents();
    if (window.grab().save(file, "PNG"))
        return true;
    std::fprintf(stderr, "velmora: cannot write %s\n", qPrintable(file));
    return false;
}

}  // namespace velmora
