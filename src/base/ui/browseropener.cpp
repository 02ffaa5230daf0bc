#include "base/ui/browseropener.h"

#include "base/browserhandoff.h"
#include "base/htmlfilewriter.h"
#include "base/launcher.h"
#include "base/pathhelpers.h"
#include "base/stringhelpers.h"
#include "base/stringtable.h"
#include "base/ui/prompt.h"

namespace velmora {

bool ShowFileInBrowser(const QString &path, QWidget *parent)
{
    if (Launcher::current().openFile(path))
        return true;
    ExecFileFail(parent);
    return false;
}

bool OpenAddress(const QString &address, QWidget *parent)
{
    const QString link = PreviewLinkFile();
    // A page that could not be written would send the browser to the
    // address handed over before.
    if (!IsOpenableAddress(address) || !WriteHtmlFile(link, RefreshPageText(address) + CRLF)) {
        ExecFileFail(parent);
        return false;
    }
    return ShowFileInBrowser(link, parent);
}

void ExecFileFail(QWidget *parent)
{
    Prompt::current().ask(parent, PromptKind::Plain, PromptButtons::Ok, LoadStr(5079));
}

}  // namespace velmora
