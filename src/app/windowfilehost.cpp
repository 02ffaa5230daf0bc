/*
 * Implements each FileCommandsHost call by forwarding it to the main window, held by reference, or
 * to one of its panels; only saveFromHTML and showSaveInfo add logic of their own. The window must
 * outlive this host.
 */
#include "app/windowfilehost.h"

#include "app/mainwindow.h"
#include "documents/ui/choosepanel.h"
#include "documents/ui/saveinfodialog.h"
#include "html/ui/previewpanel.h"
#include "model/ui/buildcanvas.h"
#include "model/ui/buildpanel.h"
#include "publish/ui/sendpanel.h"

#include <QFileInfo>

namespace velmora {

QWidget *WindowFileHost::dialogParent()
{
    return &m_window;
}

void WindowFileHost::setWindowCaption(const QString &caption)
{
    m_window.showCaption(caption);
}

void WindowFileHost::selectFirstBlock()
{
    BuildCanvas &canvas = m_window.buildPanel()->canvas();
    canvas.SelectChunk(0);
    canvas.HighLightBlock(0);
}

QString WindowFileHost::currentStyleName()
{
    return m_window.document().styleName();
}

void WindowFileHost::selectFirstStyle()
{
    m_window.previewPanel()->selectFirstStyle();
}

void WindowFileHost::selectStyleByName(const QString &name)
{
    m_window.previewPanel()->SelectStyleByName(name);
}

int WindowFileHost::currentStage()
{
    return m_window.CurrentStage();
}

bool WindowFileHost::openingFromList()
{
    return m_window.OpeningFromList();
}

void WindowFileHost::showRedPill(int stage)
{
    m_window.ShowRedPill(stage);
}

QImage WindowFileHost::renderThumbnail()
{
    return m_window.previewPanel()->RenderThumbnail();
}

bool WindowFileHost::mayDropHTMLEdits(const QString &question)
{
    return m_window.previewPanel()->mayDropHTMLEdits(question);
}

bool WindowFileHost::saveFromHTML(const QString &path, QString *error)
{
    if (m_window.previewPanel()->SavePageFile(path))
        return true;
    // The message is chosen after the write has failed, by checking the target's parent folder: a
    // missing parent, or one that is not a directory, gets the folder message, and anything else
    // gets the file message. With a null error pointer the caller only gets false.
    if (error) {
        const QFileInfo folder(QFileInfo(path).absolutePath());
        *error = !folder.isDir() ? QStringLiteral("The folder for web pages is missing or is not a folder.")
                                 : QStringLiteral("The file could not be written there (it may be a folder, "
                                                  "read-only, or the disk may be full).");
    }
    return false;
}

void WindowFileHost::refreshSendLists()
{
    m_window.sendPanel()->CollectResources();
    m_window.sendPanel()->UpdateFileList();
}

void WindowFileHost::refreshPageList()
{
    m_window.choosePanel()->GetTemplates();
}

void WindowFileHost::showSaveInfo()
{
    // The dialog is a local object, destroyed when this method returns, and its connection goes
    // with it; help requests made while run is active go to MainWindow::ShowHelpTopic.
    TfrmSaveInfo window(&m_window);
    QObject::connect(&window, &TfrmSaveInfo::helpRequested, &m_window, &MainWindow::ShowHelpTopic);
    window.run();
}

}  // namespace velmora
