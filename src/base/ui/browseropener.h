#pragma once
// Handing pages and addresses to the user's web browser through the current
// Launcher. When nothing can be started the user is told (text 5079)
// through the current Prompt.

#include <QString>

class QWidget;

namespace velmora {

// Opens the local file `path` in the browser. False when nothing started.
bool ShowFileInBrowser(const QString &path, QWidget *parent);

// Shows a web address in the browser: a refresh page written to
// PreviewLinkFile() sends the browser on to it. Only http, https, ftp and
// mailto addresses are handed on; anything else counts as nothing started.
bool OpenAddress(const QString &address, QWidget *parent);

// "There has been an error previewing this site with your Web Browser."
void ExecFileFail(QWidget *parent);

}  // namespace velmora
