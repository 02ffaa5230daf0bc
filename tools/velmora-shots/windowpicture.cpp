/*
 * Processes pending events so queued paints land, then grabs the widget and saves it as a PNG,
 * reporting a failed save on stderr.
 */
#include "windowpicture.h"

#include <cstdio>
#include <QCoreApplication>
#include <QPixmap>
#include <QWidget>

namespace velmora {

bool SaveWindowPicture(QWidget &window, const QString &file)
{
    QCoreApplication::processEvents();
    if (window.grab().save(file, "PNG"))
        return true;
    std::fprintf(stderr, "velmora-shots: cannot write %s\n", qPrintable(file));
    return false;
}

}  // namespace velmora
