// The program working with the professional editor, on a real X server with
// the stand-in editor: the editor's window is recognised at start (by its
// class, not its title alone), the splash is left out, and the send button
// hands the page to the editor's folders and comes back to the choose
// stage; an editor that has gone away ends the program.
#include "app/mainwindow.h"
#include "app/splashwindow.h"
#include "app/toplevelwindows.h"
#include "base/appfolders.h"
#include "base/artwork.h"
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "base/ui/imagebox.h"
#include "documents/documentformat.h"
#include "styles/stylefile.h"
#include "support/standineditor.h"
#include "support/standins/scriptedprompt.h"
#include "support/testsupport.h"

#include <algorithm>
#include <memory>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;

namespace {

const QString EditorTitle = QStringLiteral("Quomar Professional 4");

bool editorWindowListed()
{
    // True as soon as any top-level window's title equals EditorTitle exactly.
    const QList<TopLevelWindow> windows = ListTopLevelWindows();
    return std::any_of(windows.begin(), windows.end(),
                       [](const TopLevelWindow &window) { return window.title == EditorTitle; });
}

}  // namespace

class TestProEditorMode : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::PrivateRuntimeFolder> m_runtime;
    std::unique_ptr<test::TempHome> m_home;
    // Records each question the window asks and answers from its queue, so tests check the dialogs
    // without showing them.
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<QTemporaryDir> m_editorFolder;
    std::unique_ptr<test::StandinEditor> m_editor;
    std::unique_ptr<MainWindow> m_window;
    // Path of the saved page, Index.qmp in the document folder, handed both to the window and to
    // the separate program run.
    QString m_document;

    QString editor(const QString &relative) const { return m_editorFolder->filePath(relative); }

    // The stand-in, started and its window on the screen.
    bool startEditor(const QStringList &arguments = {})
    {
        m_editor = std::make_unique<test::StandinEditor>(m_editorFolder->path(), arguments);
        if (!m_editor->start()) {
            qWarning() << m_editor->errorString();
            return false;
        }
        // Polls up to 100 times at 50 ms, about five seconds, for the window to appear.
        for (int i = 0; i < 100 && !editorWindowListed(); ++i)
            QTest::qWait(50);
        // Checked once more so a window that turned up during the last wait still counts.
        return editorWindowListed();
    }
    // A saved page with a picture, in style `style` ("" for none).
    void writeDocument(const QString &style)
    {
        PageState page;
        page.PageTitle = QStringLiteral("Welcome");
        auto image = NewChunk(bkImage);
        // The path is given with a backslash; the hand-off test expects the editor's page to refer
        // to it as Graphics/sun.gif.
        image->Image()->FileName = QStringLiteral("graphics\\sun.gif");
        page.BlockList.push_back(std::move(image));
        // Writing again overwrites the same Index.qmp, which is how sendHandsThePageToTheEditor
        // replaces the Marble page made in init.
        m_document = QDir(DocumentFolder()).filePath(QStringLiteral("Index.qmp"));
        QVERIFY(WriteDocument(m_document, page, style).DocumentWritten);
    }
    // The main window, started with the saved page as the program is.
    void startWindow()
    {
        m_window = std::make_unique<MainWindow>();
        m_window->setStartDocument(m_document);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Runs after the window is exposed, as at program start; the tests read ProEditorRunning
        // and the toolbar only once this has returned.
        m_window->FormShow();
    }
    void clickSend()
    {
        // x 450 lies in the send band, 420 to 480, of ToolbarStageAt.
        QTest::mouseClick(m_window->findChild<ImageBox *>(QStringLiteral("picToolbar")), Qt::LeftButton, {},
                          QPoint(450, 40));
    }
    QImage toolbarPicture() const
    {
        return m_window->findChild<ImageBox *>(QStringLiteral("picToolbar"))->picture();
    }

private slots:
    void initTestCase()
    {
        // A QSKIP in initTestCase skips every test of the class.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server: run by tests/support/run-under-xvfb.sh");
    }

    void init()
    {
        m_runtime = std::make_unique<test::PrivateRuntimeFolder>();
        m_home = std::make_unique<test::TempHome>();
        OpenAppSubKey(QString(), true);
        m_prompt = std::make_unique<ScriptedPrompt>();
        m_editorFolder = std::make_unique<QTemporaryDir>();
        // Short, distinct contents let the hand-off tests tell each copied picture from the others
        // by its bytes.
        test::WriteTestFile(m_home->path(QStringLiteral("home/HTMLFiles/graphics/sun.gif")), "sun");
        test::WriteTestFile(m_home->path(QStringLiteral("home/HTMLFiles/graphics/button.gif")), "logo");
        test::WriteTestFile(m_home->path(QStringLiteral("home/HTMLFiles/backgrnd/marble.jpg")), "stone");
        // One style, Marble, whose background is backgrnd\marble.jpg, the file written just above;
        // only a page in this style carries the background to the editor.
        QVERIFY(WriteStylesToFile(StylesFile(),
                                  {{QStringLiteral("Marble"), QStringLiteral("backgrnd\\marble.jpg"),
                                    0xFFFFFF, 0, 0xFF0000, 0x0000FF, 0x800080}}));
        // Every test starts from a page in style Marble unless it writes another.
        writeDocument(QStringLiteral("Marble"));
    }
    void cleanup()
    {
        // Released in the reverse order of init, so the window goes before the editor and folders
        // it worked with, and the runtime folder goes last.
        m_window.reset();
        m_editor.reset();
        m_editorFolder.reset();
        m_prompt.reset();
        m_home.reset();
        m_runtime.reset();
    }

    void editorRecognisedByItsWindow_data()
    {
        QTest::addColumn<QStringList>("editorArguments");
        QTest::addColumn<bool>("recognised");
        QTest::newRow("editor running") << QStringList{} << true;
        QTest::newRow("same title, another class") << QStringList{"--class", "TfrmOther"} << false;
    }
    void editorRecognisedByItsWindow()
    {
        QFETCH(QStringList, editorArguments);
        QFETCH(bool, recognised);
        QVERIFY(startEditor(editorArguments));
        startWindow();
        QCOMPARE(m_window->ProEditorRunning(), recognised);
        // Toolbar artwork follows recognition: QM4Toolbar for the editor, the plain Toolbar
        // otherwise.
        QCOMPARE(toolbarPicture(),
                 ResourceBitmap(recognised ? QStringLiteral("QM4Toolbar") : QStringLiteral("Toolbar")));
        // The editor's picture folders are made as soon as it is recognised.
        QCOMPARE(QFileInfo(editor(QStringLiteral("HTMLFiles/Graphics"))).isDir(), recognised);
        // The background folder is checked in lower case, unlike Graphics.
        QCOMPARE(QFileInfo(editor(QStringLiteral("HTMLFiles/backgrnd"))).isDir(), recognised);
    }

    void editorNotRunningGivesTheSendStage()
    {
        startWindow();
        QVERIFY(!m_window->ProEditorRunning());
        clickSend();
        QCOMPARE(m_window->CurrentStage(), 3);
        QVERIFY(m_window->findChild<QWidget *>(QStringLiteral("pnlSend"))->isVisible());
        QVERIFY(m_prompt->questions.isEmpty());
    }

    void splashLeftOutWhileTheEditorRuns_data()
    {
        QTest::addColumn<bool>("editorRunning");
        QTest::newRow("editor running") << true;
        QTest::newRow("editor not running") << false;
    }
    void splashLeftOutWhileTheEditorRuns()
    {
        QFETCH(bool, editorRunning);
        if (editorRunning)
            QVERIFY(startEditor());
        SplashWindow splash;
        bool splashShown = false;
        // start runs the callback once before returning, as tst_splashwindow checks, so
        // splashShown holds the splash's visibility at the moment the main window would open.
        splash.start(m_home->home(), [&] { splashShown = splash.isVisible(); });
        QCOMPARE(splashShown, !editorRunning);
    }

    void sendHandsThePageToTheEditor_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("reportLines");
        // The report has one line more when the page has a style.
        QTest::newRow("with a style") << "Marble" << 3;
        QTest::newRow("without a style") << "" << 2;
    }
    void sendHandsThePageToTheEditor()
    {
        QFETCH(QString, style);
        QFETCH(int, reportLines);
        writeDocument(style);
        QVERIFY(startEditor());
        startWindow();
        QVERIFY(m_window->ProEditorRunning());
        // Spied before the click so only stage changes caused by sending are counted.
        QSignalSpy stages(m_window.get(), &MainWindow::stageChanged);
        clickSend();

        // The target keeps the document's base name, Index, with an html ending, in the editor's
        // HTMLFiles.
        const QString target = editor(QStringLiteral("HTMLFiles/Index.html"));
        QCOMPARE(m_prompt->questions.size(), 1);
        const ScriptedPrompt::Question report = m_prompt->questions.first();
        QCOMPARE(report.kind, PromptKind::Information);
        QVERIFY2(report.text.startsWith(QStringLiteral("The HTML file %1 has been created").arg(target)),
                 qPrintable(report.text));
        QCOMPARE(report.text.split(u'\n').size(), reportLines);

        const QByteArray page = test::ReadTestFile(target);
        QVERIFY(page.contains("<TITLE>Welcome</TITLE>"));
        // The page points at the editor's Graphics folder with a forward slash.
        QVERIFY(page.contains("<IMG SRC=\"Graphics/sun.gif\">"));
        QCOMPARE(test::ReadTestFile(editor(QStringLiteral("HTMLFiles/Graphics/sun.gif"))), QByteArray("sun"));
        // button.gif from the home arrives renamed Button.gif with its bytes unchanged.
        QCOMPARE(test::ReadTestFile(editor(QStringLiteral("HTMLFiles/Graphics/Button.gif"))),
                 QByteArray("logo"));
        // The background is copied only when the page has a style.
        QCOMPARE(QFileInfo::exists(editor(QStringLiteral("HTMLFiles/backgrnd/marble.jpg"))),
                 !style.isEmpty());

        // Back in the choose stage; the send panel was never shown.
        QCOMPARE(m_window->CurrentStage(), 0);
        // Exactly one stage change, to 0: the window never passes through stage 3 on the way.
        QCOMPARE(stages.size(), 1);
        QCOMPARE(stages.first().first().toInt(), 0);
        QVERIFY(m_window->findChild<QWidget *>(QStringLiteral("pnlChoose"))->isVisible());
        // (It is not even made: the page's logo is the page document's.)
        const QWidget *send = m_window->findChild<QWidget *>(QStringLiteral("pnlSend"));
        // The panel may not exist at all, so a null pointer passes as well as a hidden panel.
        QVERIFY(!send || !send->isVisible());
        // Still the editor's toolbar: the mode survives the hand-off.
        QCOMPARE(toolbarPicture(), ResourceBitmap(QStringLiteral("QM4Toolbar")));
    }

    void existingFileAndNoWritesNothing()
    {
        QVERIFY(startEditor());
        const QString target = editor(QStringLiteral("HTMLFiles/Index.html"));
        test::WriteTestFile(target, "the editor's own page");
        startWindow();
        // Queued before the click; the overwrite question takes this answer and declines.
        m_prompt->answers.enqueue(PromptAnswer::No);
        clickSend();

        QCOMPARE(m_prompt->questions.size(), 1);
        QCOMPARE(m_prompt->questions.first().kind, PromptKind::Warning);
        QCOMPARE(m_prompt->questions.first().buttons, PromptButtons::YesNo);
        QCOMPARE(m_prompt->questions.first().text,
                 QStringLiteral("The HTML file %1 already exists. Do you wish to overwrite it?").arg(target));
        // Declining leaves the editor's page untouched and copies no pictures, so the question
        // comes before any file is written.
        QCOMPARE(test::ReadTestFile(target), QByteArray("the editor's own page"));
        QVERIFY(!QFileInfo::exists(editor(QStringLiteral("HTMLFiles/Graphics/sun.gif"))));
        QCOMPARE(m_window->CurrentStage(), 0);
    }

    void pageFileThatCannotBeWrittenIsAnError()
    {
        QVERIFY(startEditor());
        // A folder stands where the page file should go.
        QVERIFY(QDir().mkpath(editor(QStringLiteral("HTMLFiles/Index.html/inside"))));
        startWindow();
        clickSend();

        QCOMPARE(m_prompt->questions.size(), 1);
        const ScriptedPrompt::Question report = m_prompt->questions.first();
        QCOMPARE(report.kind, PromptKind::Error);
        QVERIFY2(report.text.startsWith(QStringLiteral("The HTML file %1 could not be written")
                                            .arg(editor(QStringLiteral("HTMLFiles/Index.html")))),
                 qPrintable(report.text));
        // The program goes on, back in the choose stage.
        QCOMPARE(m_window->CurrentStage(), 0);
        // The window stays open after this error, unlike when the editor has gone.
        QVERIFY(m_window->isVisible());
    }

    void editorGoneAwayEndsTheProgram()
    {
        QVERIFY(startEditor());
        startWindow();
        QVERIFY(m_window->ProEditorRunning());
        // Stopped after recognition, so the window still takes the editor as running when send is
        // clicked.
        QVERIFY(m_editor->stop());
        clickSend();

        // The page was saved before the hand-off, so closing asks nothing more.
        QCOMPARE(m_prompt->questionTexts(), QStringList{LoadStr(5084)});
        // The only question is an error, and the window then closes on its own within five
        // seconds.
        QCOMPARE(m_prompt->questions.first().kind, PromptKind::Error);
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->isVisible(), 5000);
        // Nothing is handed over to an editor that has gone.
        QVERIFY(!QFileInfo::exists(editor(QStringLiteral("HTMLFiles/Index.html"))));
    }

    void screenshotRunHandsThePageOver()
    {
        QVERIFY(startEditor());
        QTemporaryDir out;
        const QString picture = out.filePath(QStringLiteral("shot.png"));
        QProcess program;
        program.start(qEnvironmentVariable("VELMORA_PROGRAM"),
                      {QStringLiteral("--home"), m_home->home(), QStringLiteral("--settings"),
                       m_home->settingsFile(), QStringLiteral("--screenshot"), picture,
                       QStringLiteral("--stage"), QStringLiteral("3"), m_document});
        // Two minutes, since this run starts the whole program and writes a picture.
        QVERIFY(program.waitForFinished(120000));
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(
            test::ReadTestFile(editor(QStringLiteral("HTMLFiles/Index.html"))).contains("Graphics/sun.gif"));
        QVERIFY(QFileInfo::exists(editor(QStringLiteral("HTMLFiles/Graphics/sun.gif"))));
        // The background arrives because init saved the page in style Marble.
        QVERIFY(QFileInfo::exists(editor(QStringLiteral("HTMLFiles/backgrnd/marble.jpg"))));
        QVERIFY(!QImage(picture).isNull());
    }
};

// The tests open real widgets, so this needs a full application.
QTEST_MAIN(TestProEditorMode)
#include "tst_proeditormode.moc"
