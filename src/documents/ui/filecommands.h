#pragma once
// The commands that open, start and save pages: the File menu (New, Open,
// Save, Save As, Make Template), the opening of a page-list entry, the
// question whether to save the changes, and the save the send stage needs.
// They work on the page document and reach the windows through a
// FileCommandsHost; every question and file chooser goes through Prompt.
//
// A save that fails leaves the previous document and its thumbnail whole,
// tells the user why, and keeps the page marked changed; a command that
// would replace the page after such a failure stops, so nothing is lost.

#include "base/ui/prompt.h"

#include <QString>

namespace velmora {

class FileCommandsHost;
class PageDocument;
class RecoveryFile;

class FileCommands
{
public:
    enum class SaveOutcome { Saved, Cancelled, Failed };

    FileCommands(PageDocument &page, FileCommandsHost &host);

    // File menu.
    void mnuFileNewClick();
    void menFileOpenClick();
    void menFileSaveClick();
    void menFileSaveAsClick();
    void menFileMakeClick();

    // Asks first whether to save the changes, then opens `path` as a named
    // document or, from a template, as a new unnamed page, and goes to the
    // build stage unless the stage switch itself is opening it.
    void DoTemplate(const QString &path, bool asDocument);
    // Clear the page and read the file: as the document it is, or as a new
    // page that has no name yet.
    void OpenDocument(const QString &path);
    void LoadTemplate(const QString &path);
    // An empty, unnamed page in the build stage.
    void FileNew();
    // Changes a run before could not save are in `recovery`: asks whether
    // to restore them, naming the page and the time. Yes puts them in place
    // of the page, under the page's own file name and marked changed (true
    // is returned); No deletes them; any other answer leaves them for the
    // next start.
    bool OfferRecovery(const RecoveryFile &recovery);

    // Writes the page and its thumbnail to `path` and makes it the current
    // document. False (and the user told) when it was not written.
    bool SaveBuilder(const QString &path);
    // Save under a name the user chooses, with the page's HTML file. The
    // "File Save Information" window comes first for a page without a name.
    bool FileSaveAs() { return saveAs() == SaveOutcome::Saved; }
    SaveOutcome saveAs();
    // The save before sending: under the page's name, or under one the user
    // chooses for a page without one.
    bool SaveChanges();
    // The guard of the send stage: the page must be saved; then its HTML
    // file is written.
    bool SaveDocument();

    // "Do you want to save the changes" (Save, Don't Save, Cancel as Yes,
    // No, Cancel): No without asking when nothing changed.
    PromptAnswer AskForSave();
    // The main window is being closed: true when it may close. Saving
    // asks one question for a page with a name; HTML edits are asked about
    // after it.
    bool FormClose();

    // The window caption for the current document.
    QString caption() const;

private:
    void clearPage();
    void readFile(const QString &path);
    void showCaption();
    // Asks AskForSave and saves on Yes; false when the page is to stay
    // (Cancel, or a save that failed).
    bool settleChanges();
    // The page has a document file it was opened from or saved to.
    bool hasName() const;
    // Writes the page and its thumbnail to `path`; the user is told when
    // it was not written.
    bool writePage(const QString &path);
    // Saves the page and its HTML file under its own name.
    bool saveUnderItsName();
    // Runs the save-document chooser; "" when cancelled.
    QString chooseDocumentPath(const QString &fileName);
    void showSaveInfoIfWanted();
    bool writeHTMLFile();

    PageDocument &m_page;
    FileCommandsHost &m_host;
};

}  // namespace velmora
