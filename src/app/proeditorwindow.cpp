#include "app/proeditorwindow.h"

namespace velmora {

bool IsProEditorWindow(const QString &className, const QString &title)
{
    // The window system reports at most 254 characters of each.
    const QString cls = className.left(254).trimmed();
    const QString caption = title.left(254).trimmed();
    if (!cls.contains(QLatin1String("TfrmMain")))
        return false;
    return caption.startsWith(QLatin1String("Quomar Professional"))
           || caption.startsWith(QLatin1String("Quomar4"));
}

}  // namespace velmora
