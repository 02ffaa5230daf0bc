// The hand-off of a page to the professional editor: the page file and the
// picture copies in the editor's folder, the overwrite question, the report,
// a page file that cannot be written, and an editor that stops answering.
#include "base/appfolders.h"
#include "html/proeditorexport.h"
#include "html/proeditorhandoff.h"
#include "support/stylefixtures.h"
#include "support/testsupport.h"

#include <memory>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;

// Every test gets a fresh TempHome and a fresh editor folder from init, and cleanup drops them.
// m_blocks holds the page's single picture block, and m_questions counts how often the overwrite
// question was put.
class TestProEditorHandOff : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::TempHome> m_home;
    std::unique_ptr<QTemporaryDir> m_editor;
    std::vector<std::unique_ptr<TWebChunk>> m_blocks;
    int m_questions = 0;

    // With no argument this gives the editor folder itself, otherwise a path inside it. Expected
    // files are named relative to the editor this way.
    QString editor(const QString &relative = QString()) const
    {
        return relative.isEmpty() ? m_editor->path() : m_editor->filePath(relative);
    }
    // Builds the page Welcome from m_blocks for Index.qmp in the document folder and passes it to
    // HandOffToEditor. The overwrite callback counts each question and answers with the overwrite
    // argument, so a test can choose Yes or No.
    HandOffResult handOff(const TStyleChunk *style, bool overwrite = true, EditorFolderQuery query = {})
    {
        // An empty std::function selects the default query, which names the editor folder on every
        // ask. Tests pass their own query to make the editor stop answering.
        if (!query)
            query = [this] { return editor(); };
        const HandOffPage page{QStringLiteral("Welcome"), m_blocks, style, true,
                               JoinDocument(QStringLiteral("Index.qmp"))};
        return HandOffToEditor(page, AppFolder(), query, [this, overwrite](const QString &) {
            ++m_questions;
            return overwrite;
        });
    }
    static QString JoinDocument(const QString &name) { return QDir(DocumentFolder()).filePath(name); }

private slots:
    void init()
    {
        m_home = std::make_unique<test::TempHome>();
        m_editor = std::make_unique<QTemporaryDir>();
        // The counter is reset here because the fixture object is shared by all test functions.
        m_questions = 0;
        // The pictures, named on disk in other letter cases than the page
        // writes them.
        test::WriteTestFile(m_home->path(QStringLiteral("home/HTMLFiles/graphics/Sun.GIF")), "sun");
        test::WriteTestFile(m_home->path(QStringLiteral("home/HTMLFiles/graphics/button.gif")), "logo");
        test::WriteTestFile(m_home->path(QStringLiteral("home/HTMLFiles/backgrnd/marble.jpg")), "stone");
        m_blocks.clear();
        // The stored picture name uses a backslash and lower case, while the file on disk is
        // Sun.GIF. The hand-off therefore has to find the file by another letter case.
        auto image = NewChunk(bkImage);
        image->Image()->FileName = QStringLiteral("graphics\\sun.gif");
        m_blocks.push_back(std::move(image));
    }
    // Blocks are cleared first and the folders last, the reverse of init. Destroying the
    // QTemporaryDir removes the editor folder before the next test.
    void cleanup()
    {
        m_blocks.clear();
        m_editor.reset();
        m_home.reset();
    }

    // With no page file already in the editor folder, the hand-off writes HTMLFiles/Index.html and
    // copies each picture with its home-folder contents into Graphics and backgrnd. The questions
    // counter stays 0 because nothing had to be replaced.
    void writesThePageAndThePicturesItUses()
    {
        const TStyleChunk style = test::MarbleStyle();
        const HandOffResult result = handOff(&style);
        QCOMPARE(int(result.outcome), int(HandOffOutcome::Exported));
        QCOMPARE(result.target, editor(QStringLiteral("HTMLFiles/Index.html")));
        QCOMPARE(test::ReadTestFile(editor(QStringLiteral("HTMLFiles/Graphics/sun.gif"))), QByteArray("sun"));
        QCOMPARE(test::ReadTestFile(editor(QStringLiteral("HTMLFiles/Graphics/Button.gif"))),
                 QByteArray("logo"));
        QCOMPARE(test::ReadTestFile(editor(QStringLiteral("HTMLFiles/backgrnd/Marble.JPG"))),
                 QByteArray("stone"));
        // The page carries its style, and its links name the copies as they
        // are spelled on disk.
        const QByteArray page = test::ReadTestFile(result.target);
        QVERIFY(page.contains("<BODY BACKGROUND=\"backgrnd/Marble.JPG\" BGCOLOR=\"#FFFFFF\""));
        QVERIFY(page.contains("<IMG SRC=\"Graphics/sun.gif\">"));
        QVERIFY(page.contains("<IMG SRC=\"Graphics/Button.gif\">"));
        QCOMPARE(m_questions, 0);
    }

    void reportNamesTheFolders_data()
    {
        QTest::addColumn<bool>("styled");
        QTest::addColumn<QString>("report");
        // %1 is filled with the editor folder in the test. The two lines name the page file and
        // the Graphics folder.
        const QString lines = QStringLiteral(
            "The HTML file %1/HTMLFiles/Index.html has been created and can now be opened within "
            "Quomar Professional.\nAny related images have been copied to the %1/HTMLFiles/Graphics "
            "directory.");
        QTest::newRow("no style: two lines") << false << lines;
        // A style adds a third line about its background picture. Without a style, the test
        // expects no backgrnd copy at all.
        QTest::newRow("a style: three lines")
            << true
            << lines
                   + QStringLiteral(
                       "\nThe background image Marble has been copied to the %1/HTMLFiles/backgrnd "
                       "directory.");
    }
    void reportNamesTheFolders()
    {
        QFETCH(bool, styled);
        QFETCH(QString, report);
        const TStyleChunk style = test::MarbleStyle();
        const HandOffResult result = handOff(styled ? &style : nullptr);
        QCOMPARE(result.text, report.arg(editor()));
        QCOMPARE(QFileInfo::exists(editor(QStringLiteral("HTMLFiles/backgrnd/Marble.JPG"))), styled);
    }

    void existingPageFile_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("No keeps it") << false;
        QTest::newRow("Yes replaces it") << true;
    }
    // An existing page file brings exactly one question. No leaves the editor's file untouched and
    // gives Declined, and Yes replaces it and gives Exported.
    void existingPageFile()
    {
        QFETCH(bool, overwrite);
        test::WriteTestFile(editor(QStringLiteral("HTMLFiles/Index.html")), "the editor's own");
        const HandOffResult result = handOff(nullptr, overwrite);
        QCOMPARE(m_questions, 1);
        QCOMPARE(int(result.outcome), int(overwrite ? HandOffOutcome::Exported : HandOffOutcome::Declined));
        QCOMPARE(test::ReadTestFile(result.target) == "the editor's own", !overwrite);
        // No copies are made for a page that is kept.
        QCOMPARE(QFileInfo::exists(editor(QStringLiteral("HTMLFiles/Graphics/sun.gif"))), overwrite);
    }

    void pageFileThatCannotBeWrittenIsReported()
    {
        // A folder stands where the page file should go.
        QVERIFY(QDir().mkpath(editor(QStringLiteral("HTMLFiles/Index.html/inside"))));
        // A directory at the page's path makes the write fail. The result is NotWritten, its text
        // names the file, and the text never claims the page was created.
        const HandOffResult result = handOff(nullptr);
        QCOMPARE(int(result.outcome), int(HandOffOutcome::NotWritten));
        QVERIFY2(result.text.startsWith(QStringLiteral("The HTML file %1 could not be written")
                                            .arg(editor(QStringLiteral("HTMLFiles/Index.html")))),
                 qPrintable(result.text));
        QVERIFY(!result.text.contains(QStringLiteral("has been created")));
        // A folder is no file to replace: nothing is asked.
        QCOMPARE(m_questions, 0);
    }

    void editorThatStopsAnswering_data()
    {
        QTest::addColumn<int>("answers");
        QTest::newRow("not at all") << 0;
        QTest::newRow("for the page file only") << 1;
    }
    // The query counts its calls. With 0 answers, the first ask already gets an empty string. With
    // 1 answer, the first ask gets the folder and the next gets an empty string. Either way the
    // result is EditorGone, and neither the page file nor the picture copy remains.
    void editorThatStopsAnswering()
    {
        QFETCH(int, answers);
        int asked = 0;
        const HandOffResult result
            = handOff(nullptr, true, [&] { return asked++ < answers ? editor() : QString(); });
        QCOMPARE(int(result.outcome), int(HandOffOutcome::EditorGone));
        QVERIFY(!QFileInfo::exists(editor(QStringLiteral("HTMLFiles/Index.html"))));
        QVERIFY(!QFileInfo::exists(editor(QStringLiteral("HTMLFiles/Graphics/sun.gif"))));
    }

    // The background and the picture name both climb out of their folders with "..". The hand-off
    // still ends Exported, but neither file is copied anywhere in the editor folder.
    void copiesStayInsideThePageFolders()
    {
        // Stored names that climb out of the folders they belong in.
        test::WriteTestFile(m_home->path(QStringLiteral("home/secret.txt")), "secret");
        TStyleChunk climbing = test::MarbleStyle();
        climbing.Background = QStringLiteral("..\\secret.txt");
        m_blocks.front()->Image()->FileName = QStringLiteral("graphics\\..\\..\\secret.txt");
        QCOMPARE(int(handOff(&climbing).outcome), int(HandOffOutcome::Exported));
        QVERIFY(!QFileInfo::exists(editor(QStringLiteral("secret.txt"))));
        QVERIFY(!QFileInfo::exists(editor(QStringLiteral("HTMLFiles/secret.txt"))));
        QVERIFY(!QFileInfo::exists(editor(QStringLiteral("HTMLFiles/Graphics/secret.txt"))));
    }

    // PathInside joins a relative name to a base folder, reads backslashes as slashes and resolves
    // "..". It answers empty when the result is outside the base, is the base itself, is absolute
    // or is empty.
    void pathInside_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Graphics/sun.gif"
                               << "/e/HTMLFiles/Graphics/sun.gif";
        QTest::newRow("stored form") << "backgrnd\\Marble.JPG"
                                     << "/e/HTMLFiles/backgrnd/Marble.JPG";
        QTest::newRow("climbs back in") << "backgrnd/../Graphics/a.gif"
                                        << "/e/HTMLFiles/Graphics/a.gif";
        QTest::newRow("climbs out") << "../x.html"
                                    << "";
        // HTMLFilesX begins with the text HTMLFiles but is a different folder. Being inside is
        // judged by whole folder names, not by a shared prefix.
        QTest::newRow("to a neighbour") << "../HTMLFilesX/x.html"
                                        << "";
        QTest::newRow("the folder itself") << "Graphics/.."
                                           << "";
        QTest::newRow("absolute") << "/etc/passwd"
                                  << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void pathInside()
    {
        QFETCH(QString, relative);
        QFETCH(QString, expected);
        QCOMPARE(PathInside(QStringLiteral("/e/HTMLFiles"), relative), expected);
    }

    // A picture folder already spelled graphics is reused, not doubled. HTMLFiles ends with
    // exactly backgrnd and graphics, and the page then links to graphics/sun.gif as spelled on
    // disk.
    void editorFoldersAreMadeOnceInAnyLetterCase()
    {
        // An editor whose picture folder is spelled in lower case keeps it.
        QVERIFY(QDir().mkpath(editor(QStringLiteral("HTMLFiles/graphics"))));
        QVERIFY(MakeEditorFolders(editor()));
        QVERIFY(QFileInfo(editor(QStringLiteral("HTMLFiles/backgrnd"))).isDir());
        QCOMPARE(QDir(editor(QStringLiteral("HTMLFiles"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("backgrnd"), QStringLiteral("graphics")}));
        QCOMPARE(int(handOff(nullptr).outcome), int(HandOffOutcome::Exported));
        QCOMPARE(test::ReadTestFile(editor(QStringLiteral("HTMLFiles/graphics/sun.gif"))), QByteArray("sun"));
        QVERIFY(test::ReadTestFile(editor(QStringLiteral("HTMLFiles/Index.html")))
                    .contains("SRC=\"graphics/sun.gif\""));
    }
};

QTEST_GUILESS_MAIN(TestProEditorHandOff)
#include "tst_proeditorhandoff.moc"
