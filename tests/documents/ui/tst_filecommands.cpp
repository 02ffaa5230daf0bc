// The File commands, the save question and the send stage's save, driven
// against a small host that stands for the windows around them, and the
// page list's rename and delete on the real list widget.
#include "base/appfolders.h"
#include "base/htmlfilewriter.h"
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "documents/documentformat.h"
#include "documents/pagenames.h"
#include "documents/ui/filecommands.h"
#include "documents/ui/filecommandshost.h"
#include "documents/ui/pagelistview.h"
#include "documents/ui/saveinfodialog.h"
#include "html/pagegenerator.h"
#include "model/pagedocument.h"
#include "support/standins/scriptedprompt.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace velmora;
using velmora::test::ReadTestFile;
using velmora::test::TempHome;
using velmora::test::WriteTestFile;

namespace {

// Stands for the main window: records what the commands asked of it.
class TestHost : public FileCommandsHost
{
public:
    // Holds the page by reference, so the page must outlive the host: init makes the page before
    // the host, and cleanup destroys the host first.
    explicit TestHost(PageDocument &page) : m_page(page)
    {
        // The views take a page when it replaces the one they showed.
        QObject::connect(&page, &PageDocument::pageReplaced, &m_watching,
                         [this] { loadedChunks = m_page.blockCount(); });
    }

    // The last text the commands set as the window caption; tests check only its ending, such as "
    // - Untitled" or " - Index.qmp".
    QString caption;
    // The style names the host offers. selectedStyle indexes into them, and -1 means none is
    // chosen, so currentStyleName is empty until one is picked.
    QStringList styles{QStringLiteral("Plain White"), QStringLiteral("Ocean Waves")};
    int selectedStyle = -1;
    // The stage the host reports as current. showRedPill changes it and records each stage it is
    // sent to in stagesShown.
    int stage = 0;
    // What openingFromList answers. When it is true, the commands treat the open as coming from
    // the page list, and openingFromTheListStartsNoSwitch expects no stage change.
    bool fromList = false;
    QList<int> stagesShown;
    // Set by the pageReplaced handler to the page's block count at that moment, so it tells how
    // many blocks the views would have taken on the last replacement.
    int loadedChunks = 0;
    // Counts calls to showSaveInfo. tickDontShowAgain decides whether the real dialog's box is
    // ticked before OK is clicked.
    int saveInfoShown = 0;
    bool tickDontShowAgain = false;
    // Refresh counters for the page list and the send lists, one per call from the commands.
    int pageListRefreshes = 0;
    int sendListRefreshes = 0;
    // Paths handed to saveFromHTML, in call order. closingAChangedNamedPage expects exactly one,
    // the page's HTML path, and only when the user answers Save.
    QStringList htmlWritten;
    // The page's HTML holds hand edits; the questions about dropping them,
    // and the answer given.
    bool holdsHTMLEdits = false;
    // The answer mayDropHTMLEdits gives while edits are held: true drops them, false keeps both
    // the edits and the page.
    bool dropHTMLEdits = true;
    // Each question text asked while edits were held; a page without hand edits records nothing
    // here.
    QStringList htmlQuestions;

    // Dialogs get no parent window, since this host has none.
    QWidget *dialogParent() override { return nullptr; }
    void setWindowCaption(const QString &text) override { caption = text; }
    void selectFirstBlock() override { m_page.setCurrentIndex(0); }
    // Returns an empty name while selectedStyle is negative, which is the state before any open or
    // style selection.
    QString currentStyleName() override { return selectedStyle >= 0 ? styles[selectedStyle] : QString(); }
    void selectFirstStyle() override { selectedStyle = 0; }
    void selectStyleByName(const QString &name) override
    {
        // A negative index leaves the current selection alone. The opening test stores "ocean
        // waves" and expects "Ocean Waves" chosen, so this lookup is expected to match regardless
        // of case.
        const int index = SelectStyleByName(styles, name);
        if (index >= 0)
            selectedStyle = index;
    }
    int currentStage() override { return stage; }
    bool openingFromList() override { return fromList; }
    // Records the stage and also makes it current, so a later currentStage call sees the switch.
    void showRedPill(int to) override
    {
        stagesShown << to;
        stage = to;
    }
    // A plain dark cyan picture at thumbnail size, so saves have a thumbnail to write without
    // rendering a real view.
    QImage renderThumbnail() override
    {
        QImage picture(ThumbnailWidth, ThumbnailHeight, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        return picture;
    }
    // With no edits held it agrees at once and records nothing. Otherwise it records the question,
    // and a drop answer clears holdsHTMLEdits so later ways out ask no more. For example,
    // holds=true and drop=false records one question, keeps holds true, and returns false.
    bool mayDropHTMLEdits(const QString &question) override
    {
        if (!holdsHTMLEdits)
            return true;
        htmlQuestions << question;
        holdsHTMLEdits = !dropHTMLEdits;
        return dropHTMLEdits;
    }
    // Records the path first, so even a failed write shows up in htmlWritten. The result and any
    // error text come from WriteHtmlFile on HTML built from the page's current title and blocks.
    bool saveFromHTML(const QString &path, QString *error) override
    {
        htmlWritten << path;
        return WriteHtmlFile(path, BuildPageHTML(m_page.title(), m_page.blocks(), nullptr, true), error);
    }
    // Each refresh request only counts; no list is rebuilt here.
    void refreshSendLists() override { ++sendListRefreshes; }
    void refreshPageList() override { ++pageListRefreshes; }
    // Unlike the rest of the host, this drives the real save-information dialog, so the dialog's
    // own handling of its box, for example the General/SaveInfo setting, is what gets tested.
    void showSaveInfo() override
    {
        // The real window, answered as a user would: tick the box or not, OK.
        ++saveInfoShown;
        // A local dialog that is shown but not run modally; the click below happens straight away
        // and the window is destroyed on return.
        TfrmSaveInfo window;
        window.show();
        // Ticking this box is what later makes ReadSetting("General", "SaveInfo") return "No" in
        // dontShowAgainHoldsForSaveAndSaveAs.
        window.chkDontShow()->setChecked(tickDontShowAgain);
        QTest::mouseClick(window.btnJoy(), Qt::LeftButton);
    }

private:
    // Reference to the page under test; used by the pageReplaced handler, selectFirstBlock and
    // saveFromHTML.
    PageDocument &m_page;
    // Context object for the pageReplaced connection. It is destroyed with the host, and Qt then
    // drops the connection, so the handler never runs on a destroyed host.
    QObject m_watching;
};

// A page with one paragraph.
PageState pageWith(const QString &text)
{
    // Builds a one-paragraph page titled "My page"; firstParagraph later reads that paragraph back
    // from documents and from the live page.
    PageState page;
    auto chunk = NewChunk(bkPara);
    chunk->Para()->Text = text;
    page.BlockList.push_back(std::move(chunk));
    page.PageTitle = QStringLiteral("My page");
    return page;
}

// That page, marked changed.
void makeChangedPage(PageDocument &document, const QString &text = QStringLiteral("Hello"))
{
    PageState page = pageWith(text);
    // The block list is moved into the document, so page is left without blocks after this line.
    document.replacePage(std::move(page.BlockList), page.PageTitle);
    // Marked changed after the replacement, so the file commands see unsaved changes and ask the
    // save question.
    document.setModified(true);
}

QString writeDocument(const QString &path, const QString &text, const QString &style = QString())
{
    // The write result is ignored; callers keep the returned path and later reads show whether the
    // file was written.
    WriteDocument(path, pageWith(text), style);
    return path;
}

// The user types `text` over the first paragraph.
void editFirstParagraph(PageDocument &document, const QString &text)
{
    // Copies the first block's paragraph record, which assumes block 0 exists and is a paragraph,
    // as on every page these tests build.
    TBlockPara record = *document.block(0)->Para();
    record.Text = text;
    // Goes through changeBlock, the path a user edit takes, rather than writing the text directly;
    // the tests rely on this marking the page modified.
    document.changeBlock(0, record, QStringLiteral("Text"));
}

QString firstParagraph(const PageState &page)
{
    // Gives an empty string when there is no block or the first block is not a paragraph, so
    // comparisons fail cleanly instead of dereferencing nothing.
    return page.BlockList.empty() || !page.BlockList[0]->Para() ? QString() : page.BlockList[0]->Para()->Text;
}

QString firstParagraph(const PageDocument &document)
{
    // Reads the live page through its state(), so the same check works for a reread file and for
    // the page in memory.
    return firstParagraph(document.state());
}

}  // namespace

// Lets PromptAnswer be a test data column and be read with QFETCH.
Q_DECLARE_METATYPE(velmora::PromptAnswer)

class TestFileCommands : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets a fresh temporary home with the settings file created. The page, host and
    // commands are then built in that order, because each one needs the ones before it.
    void init()
    {
        m_home = std::make_unique<TempHome>();
        OpenAppSubKey(QString(), true);  // the settings file exists, as after start-up
        m_page = std::make_unique<PageDocument>();
        m_host = std::make_unique<TestHost>(*m_page);
        m_commands = std::make_unique<FileCommands>(*m_page, *m_host);
    }

    // Tears down in reverse: the commands hold references to the page and the host, and the home
    // goes last so its folders outlive everything that wrote into them.
    void cleanup()
    {
        m_commands.reset();
        m_host.reset();
        m_page.reset();
        m_home.reset();
    }

    // One row per answer to the save question. An empty saveAs means the file chooser is
    // cancelled, and that row still expects the page to be cleared.
    void newWithAChangedPage_data()
    {
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<QString>("saveAs");
        QTest::addColumn<bool>("pageCleared");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Cancel keeps the page") << PromptAnswer::Cancel << QString() << false << false;
        QTest::newRow("No clears it unsaved") << PromptAnswer::No << QString() << true << false;
        QTest::newRow("Yes saves, then clears") << PromptAnswer::Yes << "Mine.qmp" << true << true;
        QTest::newRow("Yes, chooser cancelled, clears") << PromptAnswer::Yes << "" << true << false;
    }

    void newWithAChangedPage()
    {
        QFETCH(PromptAnswer, answer);
        QFETCH(QString, saveAs);
        QFETCH(bool, pageCleared);
        QFETCH(bool, saved);
        makeChangedPage(*m_page);
        ScriptedPrompt prompt;
        prompt.answers << answer;
        // An empty string queued as the chooser's reply acts as a cancelled chooser, as the first
        // save attempt in untickedInformationShowsForEveryFirstSave also shows.
        const QString target = saveAs.isEmpty() ? QString() : QDir(DocumentFolder()).filePath(saveAs);
        prompt.saveFiles << target;

        m_commands->mnuFileNewClick();

        // Text 103 is the question asked before a changed page is dropped, always with the Save /
        // Don't Save / Cancel buttons.
        QCOMPARE(prompt.questionTexts().value(0), LoadStr(103));
        QCOMPARE(prompt.questions.value(0).buttons, PromptButtons::SaveDontSaveCancel);
        QCOMPARE(m_page->blockCount() == 0, pageCleared);
        const bool yes = answer == PromptAnswer::Yes;
        // The page has no name, so a Yes is a first save: the information dialog shows once, then
        // the chooser opens, even when the chooser is then cancelled.
        QCOMPARE(m_host->saveInfoShown, yes ? 1 : 0);
        QCOMPARE(prompt.fileChoices.size(), yes ? 1 : 0);
        if (yes) {
            QCOMPARE(prompt.fileChoices[0].folder, DocumentFolder());
            // The filter uses the description|pattern form, with the pattern after the bar.
            QCOMPARE(prompt.fileChoices[0].filter, QStringLiteral("Quomar Velmora Files (*.qmp)|*.qmp"));
        }
        // A save writes the document, its thumbnail beside it, and its HTML page under HTMLFolder.
        QCOMPARE(QFileInfo::exists(target), saved);
        if (saved) {
            PageState reread;
            ReadDocument(target, reread);
            QCOMPARE(firstParagraph(reread), QStringLiteral("Hello"));
            QVERIFY(QFileInfo::exists(ThumbnailPath(target)));
            QVERIFY(QFileInfo::exists(PageHTMLPath(HTMLFolder(), target)));
        }
        // A cleared page switches to stage 1 once, shows as Untitled, is unchanged, and is no
        // longer marked as loading.
        if (pageCleared) {
            QCOMPARE(m_host->stagesShown, QList<int>{1});
            QVERIFY(m_host->caption.endsWith(QStringLiteral(" - Untitled")));
            QVERIFY(!m_page->isModified());
            QVERIFY(!m_page->isLoadingPage());
        } else {
            QVERIFY(m_page->isModified());
        }
    }

    // An unchanged page asks nothing, but New still switches to stage 1.
    void newWithAnUnchangedPageAsksNothing()
    {
        ScriptedPrompt prompt;
        m_commands->mnuFileNewClick();
        QVERIFY(prompt.questions.isEmpty());
        QCOMPARE(m_host->stagesShown, QList<int>{1});
    }

    // Ticking the box on the first dialog stops it from showing on any later first save, whether
    // it comes through Save or Save As.
    void dontShowAgainHoldsForSaveAndSaveAs()
    {
        ScriptedPrompt prompt;
        makeChangedPage(*m_page);
        m_host->tickDontShowAgain = true;
        prompt.saveFiles << QDir(DocumentFolder()).filePath("First.qmp");
        m_commands->menFileSaveClick();
        QCOMPARE(m_host->saveInfoShown, 1);
        QCOMPARE(ReadSetting("General", "SaveInfo"), QStringLiteral("No"));

        prompt.saveFiles << QDir(DocumentFolder()).filePath("Second.qmp");
        m_commands->menFileSaveAsClick();
        // Clearing the file name makes the page unnamed again, so the next Save is once more a
        // first save that would show the information.
        m_page->setFileName(QString());
        prompt.saveFiles << QDir(DocumentFolder()).filePath("Third.qmp");
        m_commands->menFileSaveClick();
        QCOMPARE(m_host->saveInfoShown, 1);
        QVERIFY(QFileInfo::exists(QDir(DocumentFolder()).filePath("Third.qmp")));
    }

    // The advice on naming comes before each first save of a new page, not
    // once the page has a name.
    void untickedInformationShowsForEveryFirstSave()
    {
        // Three chooser replies are queued: the first cancels, and the other two name A.qmp and
        // then B.qmp.
        makeChangedPage(*m_page);
        ScriptedPrompt prompt;
        prompt.saveFiles << QString() << QDir(DocumentFolder()).filePath("A.qmp")
                         << QDir(DocumentFolder()).filePath("B.qmp");
        m_commands->menFileSaveAsClick();
        // The cancelled chooser did not name the page, so the next Save As counts as a first save
        // again and shows the information a second time.
        QCOMPARE(m_host->saveInfoShown, 1);
        m_commands->menFileSaveAsClick();
        QCOMPARE(m_host->saveInfoShown, 2);
        QCOMPARE(m_page->fileName(), QDir(DocumentFolder()).filePath("A.qmp"));

        // Named: Save As goes straight to the chooser, Save asks nothing.
        m_commands->menFileSaveAsClick();
        // Save As on a named page still opens the chooser, which is why three file choices are
        // counted below.
        QCOMPARE(m_page->fileName(), QDir(DocumentFolder()).filePath("B.qmp"));
        editFirstParagraph(*m_page, QStringLiteral("more"));
        m_commands->menFileSaveClick();
        m_commands->menFileSaveClick();
        QCOMPARE(m_host->saveInfoShown, 2);
        // Neither of the two Saves on the named page opened a chooser or asked a question.
        QCOMPARE(prompt.fileChoices.size(), 3);
        QVERIFY(prompt.questions.isEmpty());
        // The count of three covers the whole sequence, the cancelled chooser included.
        QCOMPARE(m_host->pageListRefreshes, 3);
    }

    // A page opened as a document is saved over its file at once. A page opened from a template
    // has no name, so Save opens the chooser in DocumentFolder with no file name offered and never
    // writes over the template.
    void saveOverwritesADocumentButNamesATemplatePage()
    {
        const QString document = writeDocument(QDir(DocumentFolder()).filePath("Index.qmp"), "old");
        const QString templ = writeDocument(QDir(TemplateFolder()).filePath("Club.qmt"), "club");
        ScriptedPrompt prompt;

        // The second argument says whether to open the file as a document (true, keeping its name)
        // or as a template (false, unnamed).
        m_commands->DoTemplate(document, true);
        editFirstParagraph(*m_page, QStringLiteral("new"));
        QVERIFY(m_page->isModified());
        m_commands->menFileSaveClick();
        QVERIFY(prompt.fileChoices.isEmpty());
        QCOMPARE(m_host->saveInfoShown, 0);
        QVERIFY(!m_page->isModified());
        PageState reread;
        ReadDocument(document, reread);
        QCOMPARE(firstParagraph(reread), QStringLiteral("new"));

        m_commands->DoTemplate(templ, false);
        QVERIFY(m_page->fileName().isEmpty());
        const QByteArray templateBytes = ReadTestFile(templ);
        prompt.saveFiles << QDir(DocumentFolder()).filePath("Club page");
        m_commands->menFileSaveClick();
        QCOMPARE(prompt.fileChoices.size(), 1);
        QCOMPARE(prompt.fileChoices[0].fileName, QString());
        QCOMPARE(prompt.fileChoices[0].folder, DocumentFolder());
        // The name typed without an extension gets ".qmp" added.
        QCOMPARE(m_page->fileName(), QDir(DocumentFolder()).filePath("Club page.qmp"));
        QCOMPARE(ReadTestFile(templ), templateBytes);
    }

    // The template is a copy: the open page keeps its name and its changes,
    // and the next Save goes to the page, never over the template.
    void makeTemplateLeavesThePageAsItWas()
    {
        // Opens the page as a document, then edits it, so it is named and changed when the
        // template is made.
        const QString index = writeDocument(QDir(DocumentFolder()).filePath("Index.qmp"), "saved");
        m_commands->DoTemplate(index, true);
        editFirstParagraph(*m_page, QStringLiteral("for the template"));
        const QString caption = m_host->caption;
        ScriptedPrompt prompt;
        const QString templ = QDir(TemplateFolder()).filePath("Mine.qmt");
        prompt.saveFiles << templ;
        // Make Template writes a copy to TemplateFolder with the .qmt filter and a thumbnail, but
        // leaves the page's file name, its changed flag and the caption as they were.
        m_commands->menFileMakeClick();
        QCOMPARE(prompt.fileChoices[0].folder, TemplateFolder());
        QCOMPARE(prompt.fileChoices[0].filter, QStringLiteral("Quomar Velmora Template (*.qmt)|*.qmt"));
        PageState made;
        ReadDocument(templ, made);
        QCOMPARE(firstParagraph(made), QStringLiteral("for the template"));
        QVERIFY(QFileInfo::exists(ThumbnailPath(templ)));
        QCOMPARE(m_page->fileName(), index);
        QVERIFY(m_page->isModified());
        QCOMPARE(m_host->caption, caption);
        // The page list is refreshed once, for the new template.
        QCOMPARE(m_host->pageListRefreshes, 1);

        editFirstParagraph(*m_page, QStringLiteral("for the page"));
        m_commands->menFileSaveClick();
        PageState page;
        ReadDocument(index, page);
        QCOMPARE(firstParagraph(page), QStringLiteral("for the page"));
        PageState templateAgain;
        ReadDocument(templ, templateAgain);
        QCOMPARE(firstParagraph(templateAgain), QStringLiteral("for the template"));
        QVERIFY(prompt.questions.isEmpty());
    }

    // A template opens unnamed, shown as Untitled; a document opens under its file name.
    void openingGivesUntitledOrTheName_data()
    {
        QTest::addColumn<bool>("asDocument");
        QTest::addColumn<QString>("captionEnd");
        QTest::newRow("template") << false << " - Untitled";
        QTest::newRow("document") << true << " - Page.qmp";
    }

    void openingGivesUntitledOrTheName()
    {
        QFETCH(bool, asDocument);
        QFETCH(QString, captionEnd);
        // The style is stored in lower case, so the check on "Ocean Waves" below needs the host's
        // name lookup to find it anyway.
        const QString path
            = writeDocument(QDir(DocumentFolder()).filePath("Page.qmp"), "text", "ocean waves");
        ScriptedPrompt prompt;
        m_commands->DoTemplate(path, asDocument);
        QVERIFY(m_host->caption.endsWith(captionEnd));
        QCOMPARE(m_page->fileName(), asDocument ? path : QString());
        // One block, seen by the pageReplaced handler. The current block is 0 through
        // selectFirstBlock, and one switch to stage 1 follows.
        QCOMPARE(m_host->loadedChunks, 1);
        QCOMPARE(m_page->currentIndex(), 0);
        QCOMPARE(m_host->currentStyleName(), QStringLiteral("Ocean Waves"));
        QCOMPARE(m_host->stagesShown, QList<int>{1});
        QVERIFY(!m_page->isLoadingPage());
    }

    // The chosen filter, not the .qmt extension, decides how the file opens: filter 1 opens it as
    // a named document, filter 2 as an unnamed template.
    void openFollowsTheFilterNotTheExtension()
    {
        const QString path = writeDocument(QDir(TemplateFolder()).filePath("T.qmt"), "t");
        ScriptedPrompt prompt;
        prompt.openFiles << path;
        prompt.filterIndexes << 1;
        m_commands->menFileOpenClick();
        QCOMPARE(m_page->fileName(), path);
        // The open chooser starts in DocumentFolder even when the file is picked from the template
        // folder.
        QCOMPARE(prompt.fileChoices[0].folder, DocumentFolder());

        prompt.openFiles << path;
        prompt.filterIndexes << 2;
        m_commands->menFileOpenClick();
        QCOMPARE(m_page->fileName(), QString());
        QCOMPARE(firstParagraph(*m_page), QStringLiteral("t"));
    }

    // When the open comes from the page list, the page is loaded but no stage switch is requested.
    void openingFromTheListStartsNoSwitch()
    {
        const QString path = writeDocument(QDir(DocumentFolder()).filePath("P.qmp"), "p");
        m_host->fromList = true;
        m_commands->DoTemplate(path, true);
        QVERIFY(m_host->stagesShown.isEmpty());
        QCOMPARE(firstParagraph(*m_page), QStringLiteral("p"));
    }

    // Text 100 is asked when the page has no name, and 101 when a named page has changes. An
    // unchanged named page asks nothing and goes on. A cancelled chooser stops the send even after
    // an OK.
    void sendStageSave_data()
    {
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QList<PromptAnswer>>("answers");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("proceeds");
        QTest::addColumn<bool>("documentRewritten");
        const QString m100 = LoadStr(100);
        const QString m101 = LoadStr(101);
        QTest::newRow("named, unchanged")
            << true << false << QList<PromptAnswer>{} << "" << QStringList{} << true << false;
        QTest::newRow("named, changed, OK") << true << true << QList<PromptAnswer>{PromptAnswer::Ok}
                                            << "Index.qmp" << QStringList{m101} << true << true;
        QTest::newRow("named, changed, Cancel") << true << true << QList<PromptAnswer>{PromptAnswer::Cancel}
                                                << "" << QStringList{m101} << false << false;
        QTest::newRow("new, named in the chooser") << false << true << QList<PromptAnswer>{PromptAnswer::Ok}
                                                   << "Index.qmp" << QStringList{m100} << true << true;
        QTest::newRow("new, chooser cancelled") << false << true << QList<PromptAnswer>{PromptAnswer::Ok}
                                                << "" << QStringList{m100} << false << false;
    }

    void sendStageSave()
    {
        QFETCH(bool, named);
        QFETCH(bool, changed);
        QFETCH(QList<PromptAnswer>, answers);
        QFETCH(QString, chosen);
        QFETCH(QStringList, asked);
        QFETCH(bool, proceeds);
        QFETCH(bool, documentRewritten);
        // Both named and new rows use this path; new rows reach it only by picking Index.qmp in
        // the chooser.
        const QString index = QDir(DocumentFolder()).filePath("Index.qmp");
        if (named) {
            writeDocument(index, "saved text");
            m_commands->OpenDocument(index);
            if (changed)
                editFirstParagraph(*m_page, QStringLiteral("edited"));
        } else {
            makeChangedPage(*m_page);
        }
        // Forces the changed flag to the row's value, so the named, unchanged row really counts as
        // unchanged after opening.
        m_page->setModified(changed);
        const QByteArray before = ReadTestFile(index);
        ScriptedPrompt prompt;
        prompt.answers << answers;
        // An empty choice means a cancelled chooser, as in the other tests.
        prompt.saveFiles << (chosen.isEmpty() ? QString() : QDir(DocumentFolder()).filePath(chosen));

        // SaveDocument returns whether the send stage may go on.
        QCOMPARE(m_commands->SaveDocument(), proceeds);
        QCOMPARE(prompt.questionTexts(), asked);
        // A page with a name is saved under it, without a chooser.
        QCOMPARE(prompt.fileChoices.size(), named ? 0 : 1);
        // The page's HTML file exists exactly when the send goes on, even for the unchanged named
        // page whose document is not rewritten.
        QCOMPARE(QFileInfo::exists(PageHTMLPath(HTMLFolder(), index)), proceeds);
        if (documentRewritten)
            QVERIFY(ReadTestFile(index) != before);
        else
            QCOMPARE(ReadTestFile(index), before);
        // Only a changed page that was not saved stays changed.
        QCOMPARE(m_page->isModified(), changed && !proceeds);
    }

    // Two ways to make the chosen target impossible to write: the path is a folder, or its parent
    // is a plain file.
    void failedSaveIsReportedAndLosesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("target is a folder") << "folder";
        QTest::newRow("its folder is a file") << "file";
    }

    void failedSaveIsReportedAndLosesNothing()
    {
        QFETCH(QString, how);
        // The previous save of the page, with its thumbnail.
        const QString index = writeDocument(QDir(DocumentFolder()).filePath("Index.qmp"), "first");
        WriteTestFile(ThumbnailPath(index), "old picture");
        const QByteArray before = ReadTestFile(index);
        m_commands->OpenDocument(index);
        editFirstParagraph(*m_page, QStringLiteral("second"));

        QString target;
        if (how == QLatin1String("folder")) {
            target = QDir(DocumentFolder()).filePath("Busy.qmp");
            // A folder under the document's name blocks the file from being written.
            QDir().mkpath(target);
        } else {
            WriteTestFile(m_home->path("blocker"), "a file, not a folder");
            target = m_home->path("blocker/Index.qmp");
        }
        ScriptedPrompt prompt;
        prompt.saveFiles << target;
        // OK answers the error report, which is the only question expected.
        prompt.answers << PromptAnswer::Ok;
        // FileSaveAs returns false when the write fails.
        QVERIFY(!m_commands->FileSaveAs());

        QCOMPARE(prompt.questions.size(), 1);
        const ScriptedPrompt::Question report = prompt.questions[0];
        QCOMPARE(report.kind, PromptKind::Error);
        QVERIFY2(report.text.contains(QStringLiteral("not saved")), qPrintable(report.text));
        // The report names the target in native separators, as a user would see the path.
        QVERIFY2(report.text.contains(QDir::toNativeSeparators(target)), qPrintable(report.text));
        // After the failure the page keeps its changes, its old name and its caption, and the old
        // file and thumbnail are byte for byte as before.
        QVERIFY(m_page->isModified());
        QCOMPARE(m_page->fileName(), index);
        QCOMPARE(firstParagraph(*m_page), QStringLiteral("second"));
        QCOMPARE(ReadTestFile(index), before);
        QCOMPARE(ReadTestFile(ThumbnailPath(index)), QByteArray("old picture"));
        QVERIFY(m_host->caption.endsWith(QStringLiteral(" - Index.qmp")));
    }

    // A failed save stops New and Close alike. Each asks the save question, gets Yes, fails on the
    // Busy.qmp folder and reports it, which makes four questions, and the page stays as it was.
    void failedSaveStopsNewAndClose()
    {
        makeChangedPage(*m_page);
        // A folder named Busy.qmp makes each save to that path fail.
        QDir().mkpath(QDir(DocumentFolder()).filePath("Busy.qmp"));
        ScriptedPrompt prompt;
        prompt.answers << PromptAnswer::Yes << PromptAnswer::Ok << PromptAnswer::Yes << PromptAnswer::Ok;
        prompt.saveFiles << QDir(DocumentFolder()).filePath("Busy.qmp")
                         << QDir(DocumentFolder()).filePath("Busy.qmp");
        m_commands->mnuFileNewClick();
        QCOMPARE(firstParagraph(*m_page), QStringLiteral("Hello"));
        QVERIFY(m_host->stagesShown.isEmpty());
        QVERIFY(!m_commands->FormClose());
        QCOMPARE(prompt.questions.size(), 4);
    }

    // Closing a changed page that has a name asks one question; Save writes
    // it under its name, with its HTML file, and nothing else is shown.
    void closingAChangedNamedPage_data()
    {
        // Save closes and writes, Don't Save closes and keeps the old file, and Cancel keeps the
        // window open.
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Save") << PromptAnswer::Yes << true << true;
        QTest::newRow("Don't Save") << PromptAnswer::No << true << false;
        QTest::newRow("Cancel") << PromptAnswer::Cancel << false << false;
    }

    void closingAChangedNamedPage()
    {
        QFETCH(PromptAnswer, answer);
        QFETCH(bool, closes);
        QFETCH(bool, saved);
        const QString index = writeDocument(QDir(DocumentFolder()).filePath("Index.qmp"), "saved");
        m_commands->DoTemplate(index, true);
        editFirstParagraph(*m_page, QStringLiteral("changed"));
        ScriptedPrompt prompt;
        prompt.answers << answer;
        // FormClose returns whether the window may close.
        QCOMPARE(m_commands->FormClose(), closes);
        QCOMPARE(prompt.questionTexts(), QStringList{LoadStr(103)});
        QCOMPARE(prompt.questions[0].buttons, PromptButtons::SaveDontSaveCancel);
        QVERIFY(prompt.fileChoices.isEmpty());
        QCOMPARE(m_host->saveInfoShown, 0);
        PageState reread;
        ReadDocument(index, reread);
        QCOMPARE(firstParagraph(reread), saved ? QStringLiteral("changed") : QStringLiteral("saved"));
        // The HTML is written through the host only on Save, to the page's HTML path.
        QCOMPARE(m_host->htmlWritten, saved ? QStringList{PageHTMLPath(HTMLFolder(), index)} : QStringList{});
        QCOMPARE(m_page->isModified(), !saved);
    }

    // Hand edits of the HTML are asked about once, after the save
    // question; No keeps the page and the edits.
    void waysOutAskBeforeDroppingHTMLEdits_data()
    {
        // Close asks text 10254; New and opening a document both ask 10255.
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("question");
        QTest::newRow("close") << "close" << 10254;
        QTest::newRow("new") << "new" << 10255;
        QTest::newRow("open") << "open" << 10255;
    }

    // The save question is answered No both times, so only the HTML question decides whether the
    // page may go.
    void waysOutAskBeforeDroppingHTMLEdits()
    {
        QFETCH(QString, way);
        QFETCH(int, question);
        const QString other = writeDocument(QDir(DocumentFolder()).filePath("Other.qmp"), "other");
        makeChangedPage(*m_page, QStringLiteral("mine"));
        // Close reports through its return value. New and open report whether the page's text is
        // no longer "mine", meaning it was replaced.
        const auto takeWay = [&] {
            if (way == QLatin1String("close"))
                return m_commands->FormClose();
            if (way == QLatin1String("new"))
                m_commands->mnuFileNewClick();
            else
                m_commands->DoTemplate(other, true);
            return firstParagraph(*m_page) != QLatin1String("mine");
        };
        ScriptedPrompt prompt;
        // The edits are held and kept in the first run: the HTML question is asked once, after No
        // to the save question, and the way out is refused with the page left intact.
        m_host->holdsHTMLEdits = true;
        m_host->dropHTMLEdits = false;
        prompt.answers << PromptAnswer::No;
        QVERIFY(!takeWay());
        QCOMPARE(m_host->htmlQuestions, QStringList{LoadStr(question)});
        QVERIFY(m_host->holdsHTMLEdits);
        QCOMPARE(firstParagraph(*m_page), QStringLiteral("mine"));

        // The second run drops the edits, so the way out goes through. The HTML question is asked
        // a second time and the save question also once more, which makes two of each.
        m_host->dropHTMLEdits = true;
        prompt.answers << PromptAnswer::No;
        QVERIFY(takeWay());
        QCOMPARE(m_host->htmlQuestions.size(), 2);
        QCOMPARE(prompt.questionTexts(), QStringList({LoadStr(103), LoadStr(103)}));
    }

    // An unchanged page closes without a question. A changed one is refused on Cancel and closes
    // on No.
    void closeAsksOnlyWhenChanged()
    {
        ScriptedPrompt prompt;
        QVERIFY(m_commands->FormClose());
        QVERIFY(prompt.questions.isEmpty());
        makeChangedPage(*m_page);
        prompt.answers << PromptAnswer::Cancel << PromptAnswer::No;
        QVERIFY(!m_commands->FormClose());
        QVERIFY(m_commands->FormClose());
    }

private:
    // Owned per test and created in init. Declared in dependency order, each needing the ones
    // above it.
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<PageDocument> m_page;
    std::unique_ptr<TestHost> m_host;
    std::unique_ptr<FileCommands> m_commands;
};

// The page list's menu commands on the real list.
class TestPageListView : public QObject
{
    Q_OBJECT

private slots:
    // The list is shown at a fixed size and the test waits until it is exposed, because the clicks
    // and visualItemRect need real geometry.
    void init()
    {
        m_home = std::make_unique<TempHome>();
        m_list = std::make_unique<PageListView>();
        m_list->resize(380, 240);
        m_list->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    }

    // The list goes before the home, so it is gone before its folders are removed.
    void cleanup()
    {
        m_list.reset();
        m_home.reset();
    }

    // Templates come before documents, captions drop the extension, and nothing is selected after
    // loading.
    void listsTemplatesThenDocumentsUnselected()
    {
        writeDocument(QDir(TemplateFolder()).filePath("Club.qmt"), "c");
        writeDocument(QDir(DocumentFolder()).filePath("Index.qmp"), "i");
        m_list->GetTemplates();
        QCOMPARE(m_list->count(), 2);
        QCOMPARE(m_list->item(0)->text(), QStringLiteral("Club"));
        QCOMPARE(m_list->item(1)->text(), QStringLiteral("Index"));
        QVERIFY(!m_list->hasSelectedEntry());
    }

    // Taking the focus marks no entry (a frame on the first would look like a
    // selection); the first arrow key then selects the first entry.
    void focusMarksNoEntryUntilAKey()
    {
        writeDocument(QDir(TemplateFolder()).filePath("Club.qmt"), "c");
        writeDocument(QDir(DocumentFolder()).filePath("Index.qmp"), "i");
        m_list->GetTemplates();
        // The window must be active before setFocus can give the list real focus.
        m_list->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_list.get()));
        // Even with tab focus the list has no current entry; the Down key then makes the first row
        // current and selected.
        m_list->setFocus(Qt::TabFocusReason);
        QVERIFY(m_list->hasFocus());
        QVERIFY(!m_list->currentIndex().isValid());
        QVERIFY(!m_list->hasSelectedEntry());
        QTest::keyClick(m_list.get(), Qt::Key_Down);
        QCOMPARE(m_list->currentRow(), 0);
        QCOMPARE(m_list->selectedEntry().Caption, QStringLiteral("Club"));
    }

    // For each row a click asks for its thumbnail and a double click asks to open it. The template
    // opens unnamed (false) and the document as a document (true).
    void clickShowsThumbnailDoubleClickOpens()
    {
        const QString templ = writeDocument(QDir(TemplateFolder()).filePath("Club.qmt"), "c");
        const QString doc = writeDocument(QDir(DocumentFolder()).filePath("Index.qmp"), "i");
        m_list->GetTemplates();
        QStringList thumbnails;
        QList<QPair<QString, bool>> opened;
        connect(m_list.get(), &PageListView::thumbnailRequested, this,
                [&](const QString &path) { thumbnails << path; });
        connect(m_list.get(), &PageListView::openRequested, this, [&](const QString &path, bool asDocument) {
            opened.append({path, asDocument});
        });
        for (int row : {0, 1}) {
            const QRect rect = m_list->visualItemRect(m_list->item(row));
            QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(m_list->viewport(), Qt::LeftButton, {}, rect.center());
        }
        // Only the first and last thumbnail requests are checked, since a click and a double click
        // may each ask for one.
        QCOMPARE(thumbnails.first(), templ);
        QCOMPARE(thumbnails.last(), doc);
        QCOMPARE(opened, (QList<QPair<QString, bool>>{{templ, false}, {doc, true}}));
    }

    // "a/b" is refused with text 5082, a blank name keeps the old one without a question, and
    // Escape cancels the edit.
    void rename_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("commit");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("to Home") << "Home" << true << "Home" << QStringList{};
        QTest::newRow("to a/b, refused") << "a/b" << true << "Index" << QStringList{LoadStr(5082)};
        QTest::newRow("blank") << "   " << true << "Index" << QStringList{};
        QTest::newRow("cancelled") << "Other" << false << "Index" << QStringList{};
    }

    void rename()
    {
        QFETCH(QString, typed);
        QFETCH(bool, commit);
        QFETCH(QString, result);
        QFETCH(QStringList, asked);
        const QString index = writeDocument(QDir(DocumentFolder()).filePath("Index.qmp"), "i");
        WriteTestFile(ThumbnailPath(index), "picture");
        m_list->GetTemplates();
        // Selects the only entry, Index, so Rename1Click acts on it.
        m_list->item(0)->setSelected(true);
        ScriptedPrompt prompt;
        // OK is queued for the refusal message; the other rows ask nothing and leave it unused.
        prompt.answers << PromptAnswer::Ok;
        bool edited = false;
        connect(m_list.get(), &PageListView::renameStarted, this, [&](QWidget *editor) {
            // Typing is queued on the editor's event loop, so it runs once the editor is in place.
            // The check right after Rename1Click expects the rename to have run events until the
            // edit ended.
            QTimer::singleShot(0, editor, [&, editor] {
                auto *line = qobject_cast<QLineEdit *>(editor);
                line->selectAll();
                QTest::keyClicks(line, typed);
                QTest::keyClick(line, commit ? Qt::Key_Return : Qt::Key_Escape);
                edited = true;
            });
        });
        m_list->Rename1Click();
        QVERIFY(edited);
        QVERIFY(!m_list->RenameUnderWay());
        QCOMPARE(prompt.questionTexts(), asked);
        // Whatever the outcome, the document sits under the resulting name and its thumbnail has
        // gone with it.
        const QString expected = QDir(DocumentFolder()).filePath(result + ".qmp");
        QVERIFY(QFileInfo::exists(expected));
        QCOMPARE(ReadTestFile(ThumbnailPath(expected)), QByteArray("picture"));
        QCOMPARE(m_list->item(0)->text(), result);
        // The entry is no longer editable once the rename ends.
        QVERIFY(!(m_list->item(0)->flags() & Qt::ItemIsEditable));
        // Exactly two files, the document and its thumbnail, so a rename leaves no copy under the
        // old name.
        QCOMPARE(QDir(DocumentFolder()).entryList(QDir::Files).size(), 2);
    }

    void deleting_data()
    {
        QTest::addColumn<PromptAnswer>("answer");
        QTest::newRow("No keeps it") << PromptAnswer::No;
        QTest::newRow("Yes deletes it") << PromptAnswer::Yes;
    }

    // Text 5080 asks about the quoted caption with Yes and No. Yes removes both the document and
    // its thumbnail, and the list becomes empty.
    void deleting()
    {
        QFETCH(PromptAnswer, answer);
        const QString index = writeDocument(QDir(DocumentFolder()).filePath("Index.qmp"), "i");
        WriteTestFile(ThumbnailPath(index), "picture");
        m_list->GetTemplates();
        m_list->item(0)->setSelected(true);
        ScriptedPrompt prompt;
        prompt.answers << answer;
        m_list->Delete1Click();
        QCOMPARE(prompt.questionTexts(), QStringList{LoadStr(5080) + QStringLiteral(" \"Index\"?")});
        QCOMPARE(prompt.questions[0].buttons, PromptButtons::YesNo);
        const bool kept = answer == PromptAnswer::No;
        QCOMPARE(QFileInfo::exists(index), kept);
        QCOMPARE(QFileInfo::exists(ThumbnailPath(index)), kept);
        QCOMPARE(m_list->count(), kept ? 1 : 0);
    }

private:
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<PageListView> m_list;
};

// One QApplication serves both test classes, run in turn. Each is destroyed before the next
// starts, and their results are ORed so that any failure gives a nonzero exit.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    int status = 0;
    {
        TestFileCommands commands;
        status |= QTest::qExec(&commands, argc, argv);
    }
    {
        TestPageListView list;
        status |= QTest::qExec(&list, argc, argv);
    }
    return status;
}

#include "tst_filecommands.moc"
