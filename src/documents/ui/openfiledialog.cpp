/*
 * Shows the open picker through the current Prompt, starting in `folder` with the document and
 * template filter; only an existing file counts, and then its path and filter index are kept.
 */
#include "documents/ui/openfiledialog.h"

#include "base/ui/prompt.h"

#include <QFileInfo>

namespace velmora {

const QString TfrmOpenDlg::Filter
    = QStringLiteral("Quomar Velmora Files (*.qmp)|*.qmp|Quomar Velmora Template (*.qmt)|*.qmt");

bool TfrmOpenDlg::execute(QWidget *parent, const QString &folder)
{
    FileChoice choice;
    choice.folder = folder;
    choice.filter = Filter;
    choice.defaultSuffix = QStringLiteral("qmp");
    choice.filterIndex = 1;
    choice.confirmOverwrite = false;
    const QString chosen = Prompt::current().chooseOpenFile(parent, choice);
    // The file must exist.
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
        return false;
    m_fileName = chosen;
    // Any index but 2 reads as 1, so filterIndex() reports only 1 or 2; a failed run leaves both
    // earlier values as they were.
    m_filterIndex = choice.filterIndex == 2 ? 2 : 1;
    return true;
}

}  // namespace velmora
