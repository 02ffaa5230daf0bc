#pragma once
// The desktop's top-level windows with their class names and titles. Read
// from the X server when the program runs on X11; elsewhere (the offscreen
// platform, Wayland) the list is empty.

#include <QList>
#include <QString>

namespace velmora {

struct TopLevelWindow {
    QString className;  // both parts of WM_CLASS, instance and class, as "instance class"
    QString title;      // _NET_WM_NAME, else WM_NAME
};

QList<TopLevelWindow> ListTopLevelWindows();

// Whether the professional editor's main window is open.
bool ProEditorWindowOpen();

}  // namespace velmora
