#include "documents/ui/filecommands.h"

#include "base/appfolders.h"
#include "base/appinfo.h"
#include "base/stringtable.h"
#include "documents/documentformat.h"
#include "documents/pagelist.h"
#include "documents/pagenames.h"
#include "documents/recoveryfile.h"
#include "documents/ui/filecommandshost.h"
#include "documents/ui/openfiledialog.h"
#include "documents/ui/saveinfodialog.h"
#include "model/pagedocument.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QtDebug>

namespace velmora {

namespace {

const QString kDocumentFilter = QStringLiteral("Quomar Velmora Files (*.qmp)|*.qmp");
const QString kTemplateFilter = QStringLiteral("Quomar Velmora Template (*.qmt)|*.qmt");
constexpr int kStageBuild = 1;
constexpr int kStageSend = 3;

// The chooser's answer with the default extension when none was typed.
QString withExtension(const QString &path, const QString &extension)
{
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + extension;
}

}  // namespace

FileCommands::FileCommands(PageDocument &page, FileCommandsHost &host) : m_page(page), m_host(host) { }

QString FileCommands::caption() const
{
    return DocumentCaption(ApplicationTitle, m_page.fileName(), LoadStr(33));
}

void FileCommands::showCaption()
{
    m_host.setWindowCaption(caption());
}

void FileCommands::clearPage()
{
    m_page.clearPage();
}

// ---- opening ----------------------------------------------------------------

void FileCommands::readFile(const QString &path)
{
    // Read whole, then put in place of the (cleared) page at once.
    PageState read;
    const DocumentReadResult result = ReadDocument(path, read);
    if (result.HasStyleName)
        m_host.selectStyleByName(result.StyleName);
    m_page.replacePage(std::move(read.BlockList), read.PageTitle);
}

void FileCommands::OpenDocument(const QString &path)
{
    m_page.setShowsLogo(true);
    clearPage();
    m_page.setFileName(QString());
    showCaption();
    m_page.setModified(false);
    if (!QFileInfo(path).isFile())
        return;
    readFile(path);
    m_page.setFileName(path);
    showCaption();
}

bool FileCommands::OfferRecovery(const RecoveryFile &recovery)
{
    if (!recovery.exists())
        return false;
    const QString when = QLocale().toString(recovery.writtenAt(), QLocale::ShortFormat);
    const PromptAnswer answer
        = Prompt::current().ask(m_host.dialogParent(), PromptKind::Confirmation, PromptButtons::YesNo,
                                LoadStr(9650).arg(recovery.pageName(), when));
    if (answer == PromptAnswer::No)
        recovery.remove();
    if (answer != PromptAnswer::Yes)
        return false;
    const QString source = recovery.sourceDocument();
    clearPage();
    readFile(recovery.documentFile());
    m_page.setFileName(source);
    m_page.setModified(true);
    showCaption();
    return true;
}

void FileCommands::LoadTemplate(const QString &path)
{
    clearPage();
    m_page.setShowsLogo(true);
    // The page stays unnamed: its first save asks for a name, and the
    // template is never overwritten by it.
    m_page.setFileName(QString());
    showCaption();
    m_page.setModified(false);
    if (QFileInfo(path).isFile())
        readFile(path);
}

void FileCommands::DoTemplate(const QString &path, bool asDocument)
{
    m_page.setLoadingPage(true);
    if (settleChanges() && m_host.mayDropHTMLEdits(LoadStr(10255))) {
        // A file that names no style, or one not in the list, keeps the first.
        m_host.selectFirstStyle();
        if (asDocument)
            OpenDocument(path);
        else
            LoadTemplate(path);
        if (m_page.blockCount() > 0)
            m_host.selectFirstBlock();
        if (!m_host.openingFromList())
            m_host.showRedPill(kStageBuild);
    }
    m_page.setLoadingPage(false);
}

void FileCommands::FileNew()
{
    m_page.setLoadingPage(true);
    m_page.setShowsLogo(true);
    clearPage();
    m_page.setFileName(QString());
    showCaption();
    m_page.setModified(false);
    m_host.selectFirstStyle();
    // Still starting the page: the stage switch must not open the list's entry.
    m_host.showRedPill(kStageBuild);
    m_page.setLoadingPage(false);
}

void FileCommands::mnuFileNewClick()
{
    if (settleChanges() && m_host.mayDropHTMLEdits(LoadStr(10255)))
        FileNew();
}

void FileCommands::menFileOpenClick()
{
    TfrmOpenDlg dialog;
    if (dialog.execute(m_host.dialogParent(), DocumentFolder()))
        DoTemplate(dialog.fileName(), dialog.filterIndex() == 1);
}

// ---- the save question --------------------------------------------------------

PromptAnswer FileCommands::AskForSave()
{
    if (!m_page.isModified())
        return PromptAnswer::No;
    return Prompt::current().ask(m_host.dialogParent(), PromptKind::Confirmation,
                                 PromptButtons::SaveDontSaveCancel, LoadStr(103));
}

bool FileCommands::settleChanges()
{
    switch (AskForSave()) {
    case PromptAnswer::Cancel:
        return false;
    case PromptAnswer::Yes:
        // A page with a name is saved under it; a new one asks for a name.
        // A chooser the user cancels lets the changes go, as they chose; a
        // save that failed keeps the page, which exists nowhere else.
        if (hasName())
            return saveUnderItsName();
        return saveAs() != SaveOutcome::Failed;
    default:
        return true;
    }
}

bool FileCommands::FormClose()
{
    // Saved or not, the document never holds the hand edits of the HTML.
    return settleChanges() && m_host.mayDropHTMLEdits(LoadStr(10254));
}

// ---- saving -------------------------------------------------------------------

bool FileCommands::hasName() const
{
    return !m_page.fileName().isEmpty() && QFileInfo(m_page.fileName()).isFile();
}

bool FileCommands::writePage(const QString &path)
{
    const QImage thumbnail = m_host.renderThumbnail();
    const DocumentWriteResult result
        = WriteDocument(path, m_page.state(), m_host.currentStyleName(), thumbnail);
    if (!result.DocumentWritten) {
        const QString text
            = QStringLiteral("Your page was not saved.\n\nIt was to be saved as:\n%1\n\n%2\n\n"
                             "Any file of that name is as it was before. Your page is still open "
                             "with all its changes; save it under another name or in another "
                             "folder.")
                  .arg(QDir::toNativeSeparators(path), result.Error);
        Prompt::current().ask(m_host.dialogParent(), PromptKind::Error, PromptButtons::Ok, text);
        return false;
    }
    if (!thumbnail.isNull() && !result.ThumbnailWritten)
        qWarning().noquote() << "The page's thumbnail was not written:" << result.ThumbnailError;
    return true;
}

bool FileCommands::SaveBuilder(const QString &path)
{
    if (!writePage(path))
        return false;
    m_page.setModified(false);
    m_page.setFileName(path);
    showCaption();
    if (m_host.currentStage() == kStageSend)
        m_host.refreshSendLists();
    return true;
}

QString FileCommands::chooseDocumentPath(const QString &fileName)
{
    FileChoice choice;
    choice.folder = DocumentFolder();
    choice.fileName = fileName;
    choice.filter = kDocumentFilter;
    choice.defaultSuffix = DocumentExtension;
    choice.confirmOverwrite = true;
    return withExtension(Prompt::current().chooseSaveFile(m_host.dialogParent(), choice), DocumentExtension);
}

void FileCommands::showSaveInfoIfWanted()
{
    if (TfrmSaveInfo::wanted())
        m_host.showSaveInfo();
}

bool FileCommands::writeHTMLFile()
{
    const QString path = PageHTMLPath(HTMLFolder(), m_page.fileName());
    QString error;
    if (m_host.saveFromHTML(path, &error))
        return true;
    Prompt::current().ask(m_host.dialogParent(), PromptKind::Error, PromptButtons::Ok,
                          QStringLiteral("The web page file was not written:\n%1\n\n%2")
                              .arg(QDir::toNativeSeparators(path), error));
    return false;
}

bool FileCommands::saveUnderItsName()
{
    // The page's HTML file follows the document, so that it never shows an
    // older page.
    if (!SaveBuilder(m_page.fileName()))
        return false;
    writeHTMLFile();
    return true;
}

void FileCommands::menFileSaveClick()
{
    if (hasName()) {
        saveUnderItsName();
        return;
    }
    showSaveInfoIfWanted();
    const QString path = chooseDocumentPath(QString());
    if (!path.isEmpty() && SaveBuilder(path))
        writeHTMLFile();
}

FileCommands::SaveOutcome FileCommands::saveAs()
{
    // The advice on naming is for a page's first name.
    if (m_page.fileName().isEmpty())
        showSaveInfoIfWanted();
    const QString path = chooseDocumentPath(m_page.fileName());
    if (path.isEmpty())
        return SaveOutcome::Cancelled;
    if (!SaveBuilder(path))
        return SaveOutcome::Failed;
    writeHTMLFile();
    m_host.refreshSendLists();
    return SaveOutcome::Saved;
}

void FileCommands::menFileSaveAsClick()
{
    saveAs();
    m_host.refreshPageList();
}

bool FileCommands::SaveChanges()
{
    if (hasName())
        return SaveBuilder(m_page.fileName());
    const QString path = chooseDocumentPath(m_page.fileName());
    if (path.isEmpty())
        return false;
    return SaveBuilder(path);
}

bool FileCommands::SaveDocument()
{
    bool saved = false;
    if (!m_page.fileName().isEmpty()) {
        if (!m_page.isModified())
            saved = true;
        else if (Prompt::current().ask(m_host.dialogParent(), PromptKind::Warning, PromptButtons::OkCancel,
                                       LoadStr(101))
                 == PromptAnswer::Ok)
            saved = SaveChanges();
    } else {
        Prompt::current().ask(m_host.dialogParent(), PromptKind::Warning, PromptButtons::Ok, LoadStr(100));
        saved = FileSaveAs();
    }
    // Without its HTML file the page cannot be sent.
    return saved && writeHTMLFile();
}

void FileCommands::menFileMakeClick()
{
    FileChoice choice;
    choice.folder = TemplateFolder();
    choice.filter = kTemplateFilter;
    choice.defaultSuffix = TemplateExtension;
    choice.confirmOverwrite = true;
    const QString path
        = withExtension(Prompt::current().chooseSaveFile(m_host.dialogParent(), choice), TemplateExtension);
    // The template is a copy: the open page keeps its name and its changes,
    // so the next save goes where it went before.
    if (!path.isEmpty())
        writePage(path);
    m_host.refreshPageList();
}

}  // namespace velmora
