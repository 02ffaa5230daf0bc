#pragma once
// Recognising the professional editor's main window among the top-level
// windows of the desktop.

#include <QString>

namespace velmora {

// True when a top-level window with this class name and title belongs to the
// professional editor: the class contains "TfrmMain" and the title starts
// with "Quomar Professional" or "Quomar4" (both trimmed, case counts).
bool IsProEditorWindow(const QString &className, const QString &title);

}  // namespace velmora
