// Pictures from outside the program: files dropped from the file manager
// on the page column and on the Image panel, and pictures pasted on the
// page column. Drops are synthesised as the window system delivers them
// (a drag entering, then the drop) on the real widgets.

#include "base/appfolders.h"
#include "base/pathhelpers.h"
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "model/canvasgeometry.h"
#include "model/pagedocument.h"
#include "model/pagehistory.h"
#include "model/ui/buildcanvas.h"
#include "model/ui/buildpanel.h"
#include "support/standins/scriptedprompt.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace velmora;
using namespace velmora::canvas;

// Tests how pictures from outside the program reach the page: files dropped on the page column or
// on the Image panel, and pictures or copied files pasted on the page column. init builds a fresh
// temporary home, prompt, page and panel before each test function, and cleanup tears them down in
// reverse order. Helpers write real or broken picture files under the home's Pictures folder, wrap
// their paths as URL mime data, and send a drag-enter followed by a drop straight to a widget.
// Each test then reads the result back through describe(), the graphics folder listing, the status
// label, the prompt's recorded questions and the page's undo history.
class TestPictureDrops : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::TempHome> home;
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<PageDocument> page;
    // Built from *page, so cleanup resets it before page.
    std::unique_ptr<BuildPanel> panel;

    // Finds a panel child by object name, cast to Control (a plain QWidget by default); qFatal
    // stops the whole run when the name is missing.
    template <class Control = QWidget> Control *control(const QString &name) const
    {
        auto *found = panel->findChild<Control *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    // The page column, where drops and pastes of new blocks land.
    QWidget *column() const { return control("pnlToolBox"); }

    // A picture file of `size` in the folder the user keeps pictures in.
    QString picture(const QString &name, QSize size = QSize(40, 30)) const
    {
        // With the default size this gives the "40x30" that the expected lines carry.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = home->path("Pictures/" + name);
        // A fresh temporary home may have no Pictures folder yet.
        QDir().mkpath(QFileInfo(path).path());
        if (!image.save(path))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // A file that is no picture, whatever its name says.
    QString brokenFile(const QString &name) const
    {
        const QString path = home->path("Pictures/" + name);
        // The bytes hold no image data, so decoding fails whatever extension the name carries.
        test::WriteTestFile(path, "not a picture at all");
        return path;
    }

    static std::unique_ptr<QMimeData> filesData(const QStringList &paths)
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls << (path.startsWith("http") ? QUrl(path) : QUrl::fromLocalFile(path));
        data->setUrls(urls);
        return data;
    }
    // A drag entering `target` at `at`; true when the target takes it.
    static bool dragEnters(QWidget *target, const QMimeData &data, QPoint at)
    {
        // Offers a copy, as a file manager does; whether the widget takes it shows only in the
        // accepted flag.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        return enter.isAccepted();
    }
    static void drop(QWidget *target, const QStringList &paths, QPoint at)
    {
        const auto data = filesData(paths);
        // The drop goes out only after the target has accepted the drag-enter, matching the order
        // the window system uses.
        QVERIFY(dragEnters(target, *data, at));
        QDropEvent dropped(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        QVERIFY(dropped.isAccepted());
    }
    // The middle of canvas row `row` of the page column.
    static QPoint rowPoint(int row)
    {
        // The centre of that row's block: half a block right of PageLeft and half a block below
        // the row's top. A row past the last block, such as 5 on a three-paragraph page, points
        // below it.
        return QPoint(PageLeft + BlockWidth / 2, RowTopOf(row) + BlockHeight / 2);
    }

    // Replaces the whole page with paragraphs whose texts are "p0", "p1" and so on, up to count -
    // 1.
    void loadParagraphs(int count)
    {
        PageDocument::Blocks blocks;
        for (int i = 0; i < count; ++i) {
            auto chunk = NewChunk(bkPara);
            chunk->Para()->Text = QStringLiteral("p%1").arg(i);
            blocks.push_back(std::move(chunk));
        }
        page->replacePage(std::move(blocks), QStringLiteral("Page"));
    }
    // The page as lines: paragraphs by text, images by name and size.
    QStringList describe() const
    {
        // Any block that is not an image is read through Para(), so every such block is expected
        // to be a paragraph.
        QStringList lines;
        for (const auto &chunk : page->blocks()) {
            if (const TBlockImage *image = chunk->Image())
                lines << QStringLiteral("%1 %2x%3").arg(image->FileName, image->Width, image->Height);
            else
                lines << chunk->Para()->Text;
        }
        return lines;
    }
    // Sorted by name, so lists can be compared directly.
    QStringList graphicsFiles() const { return QDir(GraphicsFolder()).entryList(QDir::Files, QDir::Name); }

private slots:
    void init()
    {
        // init runs before each test function, so every test starts with its own home and an empty
        // prompt record.
        home = std::make_unique<test::TempHome>();
        SettingsStore::shared().openAppSubKey(QStringLiteral("General"), true);
        prompt = std::make_unique<ScriptedPrompt>();
        page = std::make_unique<PageDocument>();
        panel = std::make_unique<BuildPanel>(*page);
        panel->show();
        // Drops and key clicks are sent only once the panel is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    }

    void cleanup()
    {
        // Reverse of the build order in init.
        panel.reset();
        page.reset();
        prompt.reset();
        home.reset();
    }

    void twoFilesAddTwoBlocksInOrder_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("after");
        // Both files are stored under lower-case names without spaces, and cat.bmp is stored as a
        // png.
        const QString a = "graphics\\bigdog.png 40x30";
        const QString b = "graphics\\cat.png 20x10";
        QTest::newRow("on row 1") << 1 << QStringList{"p0", a, b, "p1", "p2"};
        QTest::newRow("on row 0") << 0 << QStringList{a, b, "p0", "p1", "p2"};
        // Row 5 lies past the three paragraphs, so the two pictures are appended.
        QTest::newRow("below the last") << 5 << QStringList{"p0", "p1", "p2", a, b};
    }
    void twoFilesAddTwoBlocksInOrder()
    {
        QFETCH(int, row);
        QFETCH(QStringList, after);
        loadParagraphs(3);
        const QStringList files{picture("Big Dog.png"), picture("cat.bmp", QSize(20, 10))};
        drop(column(), files, rowPoint(row));
        // Prepared beside the window, the status line saying so meanwhile.
        QCOMPARE(control<QLabel>("lblBuildStatus")->text(), LoadStr(11203));
        // The pictures are prepared away from the window, so the test waits for the page to
        // change; the status text is cleared once they are in.
        QTRY_COMPARE(describe(), after);
        QVERIFY(control<QLabel>("lblBuildStatus")->text().isEmpty());
        // The first new picture becomes current: index 1, 0 or 3 for the three data rows.
        const int first = after.indexOf("graphics\\bigdog.png 40x30");
        QCOMPARE(page->currentIndex(), first);
        QVERIFY(control("pnlImage")->isVisible());
        QVERIFY(graphicsFiles().contains("bigdog.png"));
        QVERIFY(page->isModified());

        // One drop, one step.
        PageHistory &history = page->history();
        // Both blocks go in as one step, so a single undo removes them and leaves the page
        // unmodified again.
        QCOMPARE(history.undoText(), QString("Add 2 Blocks"));
        history.undo();
        QCOMPARE(describe(), (QStringList{"p0", "p1", "p2"}));
        QVERIFY(!page->isModified());
        history.redo();
        QCOMPARE(describe(), after);
    }

    void unreadableFileChangesNothingAndSaysWhy()
    {
        loadParagraphs(2);
        const QString broken = brokenFile("holiday.png");
        drop(column(), {broken}, rowPoint(1));
        // Waits for the warning; the second size check afterwards shows that no further message
        // followed.
        QTRY_COMPARE(prompt->questions.size(), 1);
        QCOMPARE(describe(), (QStringList{"p0", "p1"}));
        QVERIFY(!page->isModified());
        QVERIFY(!page->history().canUndo());
        QVERIFY(graphicsFiles().isEmpty());
        QCOMPARE(prompt->questions.size(), 1);
        QVERIFY(prompt->questions[0].kind == PromptKind::Warning);
        // The message shows the path with the platform's own separators.
        QVERIFY2(prompt->questions[0].text.contains(QDir::toNativeSeparators(broken)),
                 qPrintable(prompt->questions[0].text));
        QVERIFY(prompt->questions[0].text.contains("cannot be read"));

        // With a good picture beside it, the good one comes in and the
        // message names the other.
        drop(column(), {picture("sun.jpg"), brokenFile("notes.txt")}, rowPoint(5));
        // Row 5 lies below both paragraphs, so sun.jpg is appended.
        QTRY_COMPARE(prompt->questions.size(), 2);
        QCOMPARE(describe(), (QStringList{"p0", "p1", "graphics\\sun.jpg 40x30"}));
        QCOMPARE(prompt->questions.size(), 2);
        QVERIFY(prompt->questions[1].text.contains("notes.txt"));
        QVERIFY(!prompt->questions[1].text.contains("sun.jpg"));
    }

    // Only files on this computer are pictures to take in.
    void onlyLocalFilesAreTaken()
    {
        loadParagraphs(1);
        const auto remote = filesData({"https://example.org/sun.png"});
        // A remote URL and plain text are both turned away at the drag-enter, while a local
        // picture file is taken.
        QVERIFY(!dragEnters(column(), *remote, rowPoint(0)));
        auto text = std::make_unique<QMimeData>();
        text->setText("just words");
        QVERIFY(!dragEnters(column(), *text, rowPoint(0)));
        QVERIFY(dragEnters(column(), *filesData({picture("a.png")}), rowPoint(0)));
    }

    void pictureDroppedOnTheImagePanelReplacesItsPicture()
    {
        PageDocument::Blocks blocks;
        auto image = NewChunk(bkImage);
        image->Image()->FileName = "graphics\\old.jpg";
        image->Image()->AltText = "A dog";
        blocks.push_back(std::move(image));
        page->replacePage(std::move(blocks), QStringLiteral("Page"));
        // Highlighting the image block makes the Image panel show its record.
        panel->canvas().HighLightBlock(0);
        auto *description = control<QLineEdit>("txtImgDesc");

        // On a field: the picture, not its path as text.
        drop(description, {picture("New Dog.png", QSize(64, 48))}, QPoint(5, 5));
        // Replacing a picture is prepared in the background too; the test waits until block 0 is
        // no longer being prepared.
        QTRY_VERIFY(!page->isPreparing(page->block(0)));
        const TBlockImage &record = *page->block(0)->Image();
        QCOMPARE(record.FileName, QString("graphics\\newdog.png"));
        QCOMPARE(record.Width, QString("64"));
        QCOMPARE(record.Height, QString("48"));
        // Only the file name and size change; the alt text stays as it was.
        QCOMPARE(record.AltText, QString("A dog"));
        QCOMPARE(description->text(), QString("A dog"));
        QCOMPARE(control<QLineEdit>("txtImgFileName")->text(), QString("graphics\\newdog.png"));
        QCOMPARE(control<QLineEdit>("txtImgWidth")->text(), QString("64"));
        QCOMPARE(page->history().undoText(), QString("Change Picture"));

        // On the panel itself, an unreadable file: refused, nothing changes.
        drop(control("pnlImage"), {brokenFile("broken.jpg")}, QPoint(140, 250));
        // Prompts are recorded per test, so this is the first question in this test.
        QTRY_COMPARE(prompt->questions.size(), 1);
        QCOMPARE(page->block(0)->Image()->FileName, QString("graphics\\newdog.png"));
        QCOMPARE(prompt->questions.size(), 1);
        QVERIFY(prompt->questions[0].text.contains("broken.jpg"));

        // One undo brings back old.jpg, since the refused drop added no step of its own.
        page->history().undo();
        QCOMPARE(page->block(0)->Image()->FileName, QString("graphics\\old.jpg"));
        QCOMPARE(control<QLineEdit>("txtImgFileName")->text(), QString("graphics\\old.jpg"));
        QVERIFY(!page->isModified());
    }

    void pastedPicturesComeAfterTheSelection()
    {
        loadParagraphs(2);
        panel->canvas().HighLightBlock(0);
        panel->canvas().focusColumn();
        // A transparent 16x8 image, stored as pasted1.png and then pasted2.png on the next paste.
        QImage copied(16, 8, QImage::Format_ARGB32);
        copied.fill(Qt::transparent);
        QGuiApplication::clipboard()->setImage(copied);
        QTest::keyClick(column(), Qt::Key_V, Qt::ControlModifier);
        // A pasted image goes in at once, so no waiting is needed, and it lands right after the
        // highlighted block.
        QCOMPARE(describe(), (QStringList{"p0", "graphics\\pasted1.png 16x8", "p1"}));
        QCOMPARE(page->currentIndex(), 1);
        QCOMPARE(page->history().undoText(), QString("Add Image"));

        // A second paste gets a name of its own; the first picture stays.
        QTest::keyClick(column(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(describe().at(2), QString("graphics\\pasted2.png 16x8"));
        QCOMPARE(graphicsFiles(), (QStringList{"pasted1.png", "pasted2.png"}));

        // Files copied in the file manager paste as they drop.
        QGuiApplication::clipboard()->setMimeData(filesData({picture("x.jpg", QSize(3, 2))}).release());
        QTest::keyClick(column(), Qt::Key_V, Qt::ControlModifier);
        // Copied files are prepared in the background just as dropped ones are; x.jpg lands after
        // the current block, pasted2 at index 2.
        QTRY_COMPARE(describe().size(), 5);
        QCOMPARE(describe().at(3), QString("graphics\\x.jpg 3x2"));
        QCOMPARE(describe().size(), 5);
    }
};

// QTEST_MAIN creates a full QApplication, which the widgets and the clipboard need.
QTEST_MAIN(TestPictureDrops)
#include "tst_picturedrops.moc"
