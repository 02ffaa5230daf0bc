// The choose stage and the File commands inside the main window, driven as
// a user drives them: the seed templates in the page list, opening from the
// list and from the command line, the send stage's save, and a newcomer's
// whole first run.
#include "app/mainwindow.h"
#include "base/appfolders.h"
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "base/ui/imagebox.h"
#include "documents/documentformat.h"
#include "documents/pagenames.h"
#include "documents/ui/choosepanel.h"
#include "documents/ui/filecommands.h"
#include "documents/ui/pagelistview.h"
#include "documents/ui/saveinfodialog.h"
#include "html/ui/previewpanel.h"
#include "model/ui/buildcanvas.h"
#include "model/ui/buildpanel.h"
#include "styles/ui/stylepicker.h"
#include "support/standins/scriptedprompt.h"
#include "support/testsupport.h"

#include <memory>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <QWindow>

using namespace velmora;

namespace {

// Drives the main window's choose stage and File commands with real clicks, menu actions and key
// presses, each test on a fresh temporary home seeded as a newcomer's. ScriptedPrompt answers
// questions and file choosers from queued values, and a runner set in init answers the save
// information window. startWindow must run before any helper that touches the window, and cleanup
// releases the window before the prompt and the home folder. The captions below are compared as
// one list, so their order is the order the page list must show.
const QStringList SeedTemplates{"Club or Society",    "Family Page", "Favourite Links",
                                "Personal Home Page", "Photo Album", "Small Business"};

// Built under the build folder; mkpath is harmless when the folder already exists, and a folder
// that cannot be made shows up as a failed save of the grab.
QString screenshotFolder()
{
    const QString folder = QStringLiteral(VELMORA_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    return folder;
}

}  // namespace

// Each test gets a new home, prompt and window; nothing is carried from one test to the next.
class TestChooseStage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::TempHome> m_home;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<MainWindow> m_window;

    // A home folder made at first start, seeded as a newcomer's is.
    void startWindow(const QString &document = QString())
    {
        // A failing QVERIFY here returns only from this helper, marking the test failed. The start
        // document is set before show and FormShow, so a given path is already open in the build
        // stage when this returns.
        QVERIFY(InitAppFolder(m_home->path(QStringLiteral("newcomer"))));
        OpenAppSubKey(QString(), true);
        m_window = std::make_unique<MainWindow>();
        m_window->setStartDocument(document);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->FormShow();
    }
    PageListView *list() const { return m_window->choosePanel()->lvTemplates(); }
    QListWidgetItem *entry(const QString &caption) const
    {
        // Null when no caption matches exactly, so callers can check that an entry exists; with
        // duplicates the first wins.
        const QList<QListWidgetItem *> found = list()->findItems(caption, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    void clickEntry(const QString &caption, bool twice = false)
    {
        QListWidgetItem *item = entry(caption);
        QVERIFY2(item, qPrintable(caption));
        // Scrolling first keeps the item's rectangle inside the viewport, or the click would land
        // elsewhere.
        list()->scrollToItem(item);
        const QPoint at = list()->visualItemRect(item).center();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
        // The single click before the double-click selects the entry, as a real double-click's
        // first press does.
        if (twice)
            QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
    }
    void clickStage(int stage)
    {
        auto *toolbar = m_window->findChild<ImageBox *>(QStringLiteral("picToolbar"));
        // Stage buttons sit 140 pixels apart: stages 0 to 3 are hit at x 60, 200, 340 and 480, y
        // 40. The wait lets a stage change, with any questions it asks, finish within 10 seconds.
        QTest::mouseClick(toolbar, Qt::LeftButton, {}, QPoint(stage * 140 + 60, 40));
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->StageChanging(), 10000);
    }
    QAction *menuItem(const char *name) const
    {
        // Null when no action has that object name.
        return m_window->findChild<QAction *>(QString::fromLatin1(name));
    }
    QString firstText() const
    {
        const auto &blocks = m_window->document().blocks();
        if (blocks.empty())
            return {};
        const TWebChunk &chunk = *blocks[0];
        // Empty when the page has no blocks or its first block is neither a heading nor a
        // paragraph.
        return chunk.Heading() ? chunk.Heading()->Text : chunk.Para() ? chunk.Para()->Text : QString();
    }

private slots:
    void init()
    {
        m_home = std::make_unique<test::TempHome>();
        m_prompt = std::make_unique<ScriptedPrompt>();
        // The information window answered with OK, box unticked.
        TfrmSaveInfo::setRunner([](TfrmSaveInfo &window) {
            window.show();
            // The click answers the window inside the runner, so the save goes on without a modal
            // loop waiting for input.
            QTest::mouseClick(window.btnJoy(), Qt::LeftButton);
        });
    }

    void cleanup()
    {
        if (m_window)
            m_window->document().setModified(false);  // closing asks nothing
        // The window goes first, while the prompt and the home folder it may still use on closing
        // exist.
        m_window.reset();
        // The runner is set on the class, not on a window, so it would reach later tests if left.
        TfrmSaveInfo::setRunner({});
        m_prompt.reset();
        m_home.reset();
    }

    void seedTemplatesListedWithThumbnails()
    {
        startWindow();
        QCOMPARE(m_window->CurrentStage(), 0);
        QStringList captions;
        for (int i = 0; i < list()->count(); ++i)
            captions << list()->item(i)->text();
        QCOMPARE(captions, SeedTemplates);
        // The choose stage starts with nothing selected.
        QVERIFY(!list()->hasSelectedEntry());

        clickEntry(QStringLiteral("Family Page"));
        ImageBox *preview = m_window->choosePanel()->imgPreView();
        QVERIFY(preview->isVisible());
        QCOMPARE(preview->picture().size(), QSize(ThumbnailWidth, ThumbnailHeight));
        // Once a thumbnail shows, the front picture is hidden.
        QVERIFY(!m_window->choosePanel()->imgFrontDog()->isVisible());
        QVERIFY(m_window->grab().save(screenshotFolder() + "/choose-stage.png"));
    }

    void doubleClickOpensTemplateUntitledAndDocumentNamed()
    {
        startWindow();
        clickEntry(QStringLiteral("Club or Society"), true);
        QTRY_COMPARE(m_window->CurrentStage(), 1);
        // A template opens untitled: it has a page title and style of its own but no file name, so
        // a save cannot overwrite the template.
        QCOMPARE(m_window->windowHandle()->title(), QStringLiteral("Quomar Velmora - Untitled"));
        QCOMPARE(m_window->document().title(), QStringLiteral("Riverside Walking Club"));
        QCOMPARE(m_window->stylePicker()->selectedText(), QStringLiteral("Marble Hall"));
        QVERIFY(m_window->document().fileName().isEmpty());

        const QString home = QDir(DocumentFolder()).filePath("Home.qmp");
        // Save on an unnamed document asks for a file; this queued name answers the chooser.
        m_prompt->saveFiles << home;
        menuItem("menFileSave")->trigger();
        QCOMPARE(m_window->windowHandle()->title(), QStringLiteral("Quomar Velmora - Home.qmp"));
        clickStage(0);
        // The saved page joins the list under its name without the extension.
        QVERIFY(entry(QStringLiteral("Home")));
        clickEntry(QStringLiteral("Home"), true);
        QTRY_COMPARE(m_window->CurrentStage(), 1);
        QCOMPARE(m_window->document().fileName(), home);
        QCOMPARE(m_window->windowHandle()->title(), QStringLiteral("Quomar Velmora - Home.qmp"));
    }

    void leavingTheChooseStageOpensTheSelectedEntryOnce()
    {
        startWindow();
        clickEntry(QStringLiteral("Photo Album"));
        clickStage(2);
        QCOMPARE(m_window->CurrentStage(), 2);
        QCOMPARE(firstText(), QStringLiteral("Our Summer in Pictures"));
        QVERIFY(m_window->previewPanel()->HTMLText().contains(QStringLiteral("graphics/lake.jpg")));
        // Only a selection, no double-click: leaving the stage opens it, and an unchanged page
        // asks nothing.
        QVERIFY(m_prompt->questions.isEmpty());
    }

    void sendStageWithAChangedPageAsksFirst()
    {
        startWindow();
        clickEntry(QStringLiteral("Small Business"), true);
        QTRY_COMPARE(m_window->CurrentStage(), 1);
        // Never saved: message 100, then the chooser; cancelling it stays.
        m_prompt->answers << PromptAnswer::Ok;
        clickStage(3);
        QCOMPARE(m_prompt->questionTexts(), QStringList{LoadStr(100)});
        QCOMPARE(m_window->CurrentStage(), 1);

        const QString shop = QDir(DocumentFolder()).filePath("Shop.qmp");
        // The second try answers message 100 and gives the chooser a name; the save writes the
        // document, its thumbnail and the HTML page.
        m_prompt->answers << PromptAnswer::Ok;
        m_prompt->saveFiles << shop;
        clickStage(3);
        QCOMPARE(m_window->CurrentStage(), 3);
        const QString html = PageHTMLPath(HTMLFolder(), shop);
        QVERIFY(QFileInfo::exists(shop));
        QVERIFY(QFileInfo::exists(ThumbnailPath(shop)));
        QVERIFY(QFileInfo::exists(html));

        // Saved and unchanged: the HTML file only, no question.
        clickStage(1);
        // The HTML file is removed so its rewrite can be seen, and the document's bytes are kept
        // to show it was not written again.
        QFile::remove(html);
        const QByteArray saved = test::ReadTestFile(shop);
        m_prompt->questions.clear();
        clickStage(3);
        QVERIFY(m_prompt->questions.isEmpty());
        QVERIFY(QFileInfo::exists(html));
        QCOMPARE(test::ReadTestFile(shop), saved);
    }

    void documentOnTheCommandLineOpensLive()
    {
        QVERIFY(InitAppFolder(m_home->path(QStringLiteral("newcomer"))));
        PageState page;
        auto chunk = NewChunk(bkPara);
        chunk->Para()->Text = QStringLiteral("From the command line");
        page.BlockList.push_back(std::move(chunk));
        const QString path = QDir(DocumentFolder()).filePath("Given.qmp");
        // Written before the window starts, with its own style, so opening from the command line
        // must read both.
        QVERIFY(WriteDocument(path, page, QStringLiteral("Midnight")).DocumentWritten);

        startWindow(path);
        QCOMPARE(m_window->CurrentStage(), 1);
        QCOMPARE(m_window->document().fileName(), path);
        QCOMPARE(m_window->windowHandle()->title(), QStringLiteral("Quomar Velmora - Given.qmp"));
        // Loading is over, so the typing below counts as a change of the page.
        QVERIFY(!m_window->document().isLoadingPage());
        QCOMPARE(m_window->stylePicker()->selectedText(), QStringLiteral("Midnight"));
        auto *text = m_window->findChild<QPlainTextEdit *>(QStringLiteral("txtParagraph"));
        QVERIFY(text && text->isVisible());
        text->setFocus();
        // The cursor goes to the end, so the typed text is appended to the paragraph.
        text->moveCursor(QTextCursor::End);
        QTest::keyClicks(text, QStringLiteral(", edited"));
        QCOMPARE(firstText(), QStringLiteral("From the command line, edited"));
        QVERIFY(m_window->document().isModified());
    }

    // A newcomer's first run, as one story: start, pick a template, build,
    // preview, save as Index, reopen it from the list: all as they left it.
    void newcomersFirstRun()
    {
        startWindow();
        QCOMPARE(list()->count(), SeedTemplates.size());

        // Pick a template: its thumbnail, then into the build stage.
        clickEntry(QStringLiteral("Personal Home Page"));
        QVERIFY(m_window->choosePanel()->imgPreView()->isVisible());
        clickStage(1);
        QCOMPARE(m_window->CurrentStage(), 1);
        QCOMPARE(m_window->windowHandle()->title(), QStringLiteral("Quomar Velmora - Untitled"));
        QCOMPARE(firstText(), QStringLiteral("Welcome to My Home Page"));
        // Counted before the paragraph is added; the reopened page must hold one block more.
        const int blocks = m_window->document().blockCount();

        // Build: change the heading, add a paragraph of their own.
        auto *heading = m_window->findChild<QLineEdit *>(QStringLiteral("txtHeading"));
        QVERIFY(heading && heading->isVisible());
        // Selecting all makes the typed text replace the template's heading.
        heading->selectAll();
        QTest::keyClicks(heading, QStringLiteral("Sam's Corner of the Web"));
        m_window->buildPanel()->canvas().insertBlock(bkPara);
        auto *para = m_window->findChild<QPlainTextEdit *>(QStringLiteral("txtParagraph"));
        QVERIFY(para && para->isVisible());
        para->setFocus();
        QTest::keyClicks(para, QStringLiteral("I grow tomatoes."));
        QCOMPARE(m_window->document().blockCount(), blocks + 1);
        QVERIFY(m_window->document().isModified());

        // Preview, and another style.
        clickStage(2);
        QVERIFY(m_window->previewPanel()->HTMLText().contains(QStringLiteral("Sam's Corner of the Web")));
        QVERIFY(m_window->stylePicker()->SelectStyleByName(QStringLiteral("Garden Green")));
        // Selecting by name alone does not apply the style; the signal is emitted as a user's
        // click would, and the reopened page later shows that the style reached the document.
        emit m_window->stylePicker()->styleClicked();

        // Save As "Index": the information window, then the chooser.
        const QString index = QDir(DocumentFolder()).filePath("Index");
        m_prompt->saveFiles << index;
        menuItem("menFileSaveAs")->trigger();
        // The chooser was given "Index" with no extension; the saved name gets ".qmp".
        const QString saved = index + QStringLiteral(".qmp");
        QCOMPARE(m_window->document().fileName(), saved);
        QCOMPARE(m_window->windowHandle()->title(), QStringLiteral("Quomar Velmora - Index.qmp"));
        QVERIFY(!m_window->document().isModified());
        QVERIFY(QFileInfo::exists(ThumbnailPath(saved)));
        QVERIFY(QFileInfo::exists(QDir(HTMLFolder()).filePath("Index.html")));
        // The chooser was opened on the document folder.
        QCOMPARE(m_prompt->fileChoices.last().folder, DocumentFolder());

        // Back to the list: it is there with the templates; reopen it.
        clickStage(0);
        QVERIFY(entry(QStringLiteral("Index")));
        clickEntry(QStringLiteral("Index"));
        QVERIFY(m_window->choosePanel()->imgPreView()->isVisible());
        QVERIFY(m_window->grab().save(screenshotFolder() + "/choose-stage-index.png"));
        // Something else in between, so the reopening really reads the file.
        m_window->fileCommands()->FileNew();
        // The new document is empty, so the reopened page's blocks can only come from the file.
        QCOMPARE(m_window->document().blockCount(), 0);
        clickStage(0);
        clickEntry(QStringLiteral("Index"), true);
        QTRY_COMPARE(m_window->CurrentStage(), 1);

        QCOMPARE(m_window->document().fileName(), saved);
        QCOMPARE(m_window->document().blockCount(), blocks + 1);
        QCOMPARE(firstText(), QStringLiteral("Sam's Corner of the Web"));
        bool found = false;
        for (const auto &chunk : m_window->document().blocks())
            found = found || (chunk->Para() && chunk->Para()->Text == QLatin1String("I grow tomatoes."));
        QVERIFY(found);
        // The page title stays the template's, though the heading was changed.
        QCOMPARE(m_window->document().title(), QStringLiteral("Welcome to My Home Page"));
        QCOMPARE(m_window->stylePicker()->selectedText(), QStringLiteral("Garden Green"));
        QVERIFY(!m_window->document().isModified());
        QVERIFY(m_prompt->questions.isEmpty());
    }
};

QTEST_MAIN(TestChooseStage)
#include "tst_choosestage.moc"
