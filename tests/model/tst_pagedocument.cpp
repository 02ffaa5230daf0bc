// The page document: every edit changes the page, keeps the selection on
// its block, marks the page changed and is announced once; what is not an
// edit leaves the mark alone; a refused operation changes and says nothing.

#include "base/stringtable.h"
#include "model/pagedocument.h"

#include <QTest>

using namespace velmora;

namespace {

// Everything the document announces, as lines.
class SignalLog : public QObject
{
public:
    // Turns every signal of the document into a line in emission order, so a test can compare the
    // exact sequence and count of announcements; it only hears what happens after it is made.
    explicit SignalLog(PageDocument &document)
    {
        connect(&document, &PageDocument::blockAdded, this,
                [this](int i) { lines << QStringLiteral("added %1").arg(i); });
        connect(&document, &PageDocument::blockRemoved, this,
                [this](int i) { lines << QStringLiteral("removed %1").arg(i); });
        connect(&document, &PageDocument::blockMoved, this,
                [this](int from, int to) { lines << QStringLiteral("moved %1 %2").arg(from).arg(to); });
        connect(&document, &PageDocument::blockChanged, this, [this](int i, const QString &field) {
            lines << QStringLiteral("changed %1 %2").arg(i).arg(field);
        });
        connect(&document, &PageDocument::titleChanged, this,
                [this](const QString &t) { lines << "title " + t; });
        connect(&document, &PageDocument::styleChanged, this,
                [this](const QString &s) { lines << "style " + s; });
        connect(&document, &PageDocument::styleAdopted, this,
                [this](const QString &s) { lines << "adopted " + s; });
        connect(&document, &PageDocument::logoChanged, this,
                [this](bool on) { lines << (on ? QStringLiteral("logo on") : QStringLiteral("logo off")); });
        connect(&document, &PageDocument::modificationChanged, this, [this](bool on) {
            lines << (on ? QStringLiteral("modified") : QStringLiteral("unmodified"));
        });
        connect(&document, &PageDocument::pageReplaced, this,
                [this] { lines << QStringLiteral("replaced"); });
    }
    QStringList lines;
};

// A paragraph block holding text; the document takes ownership when it is inserted.
std::unique_ptr<TWebChunk> paragraph(const QString &text)
{
    auto chunk = NewChunk(bkPara);
    chunk->Para()->Text = text;
    return chunk;
}

// Block texts in order, with "+" for a block that is no paragraph, so a page's order compares as
// one list.
QStringList texts(const PageDocument &document)
{
    QStringList list;
    for (const auto &chunk : document.blocks())
        list << (chunk->Para() ? chunk->Para()->Text : QStringLiteral("+"));
    return list;
}

// Paragraphs "a", "b", "c" as a file gives them, "b" selected, unchanged.
void loadAbc(PageDocument &document)
{
    PageDocument::Blocks blocks;
    for (const char *text : {"a", "b", "c"})
        blocks.push_back(paragraph(QLatin1String(text)));
    // replacePage is no edit, so the document stays unmodified; selecting "b" at index 1 gives the
    // selection checks a block with neighbours on both sides.
    document.replacePage(std::move(blocks), QStringLiteral("Page"));
    document.setCurrentIndex(1);
}

}  // namespace

class TestPageDocument : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the edit, its announcements, the page after it and where "b" is then. The
    // selection follows its block: inserting at 0 pushes "b" to 2; taking "b" leaves none (-1);
    // moving "c" from 2 to 0 shifts "b" to 2; moving "a" from 0 to 2 lifts "b" to 0. The edit is
    // announced first, the mark second.
    void editsAreAnnounced_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("announced");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("selected");  // "b" stays selected wherever it goes
        QTest::newRow("insert before the selection")
            << "insert 0" << QStringList{"added 0", "modified"} << QStringList{"n", "a", "b", "c"} << 2;
        QTest::newRow("insert at the end")
            << "insert 3" << QStringList{"added 3", "modified"} << QStringList{"a", "b", "c", "n"} << 1;
        QTest::newRow("take the selection")
            << "take 1" << QStringList{"removed 1", "modified"} << QStringList{"a", "c"} << -1;
        QTest::newRow("take before the selection")
            << "take 0" << QStringList{"removed 0", "modified"} << QStringList{"b", "c"} << 0;
        QTest::newRow("move the selection down")
            << "move 1 2" << QStringList{"moved 1 2", "modified"} << QStringList{"a", "c", "b"} << 2;
        QTest::newRow("move another over it")
            << "move 2 0" << QStringList{"moved 2 0", "modified"} << QStringList{"c", "a", "b"} << 2;
        QTest::newRow("move another past it")
            << "move 0 2" << QStringList{"moved 0 2", "modified"} << QStringList{"b", "c", "a"} << 0;
        QTest::newRow("change a field")
            << "change 2" << QStringList{"changed 2 Text", "modified"} << QStringList{"a", "b", "C"} << 1;
        QTest::newRow("title") << "title" << QStringList{"title New", "modified"}
                               << QStringList{"a", "b", "c"} << 1;
        QTest::newRow("style") << "style" << QStringList{"style Ocean", "modified"}
                               << QStringList{"a", "b", "c"} << 1;
    }
    void editsAreAnnounced()
    {
        QFETCH(QString, edit);
        QFETCH(QStringList, announced);
        QFETCH(QStringList, after);
        QFETCH(int, selected);
        PageDocument document;
        loadAbc(document);
        QVERIFY(!document.isModified());
        // The log starts after loading, so the load's own announcements are not counted.
        SignalLog log(document);

        const QStringList words = edit.split(u' ');
        // For "title" and "style" there is no second word: value(1) gives an empty string and
        // toInt() gives 0, which those branches ignore.
        const int a = words.value(1).toInt();
        if (words[0] == "insert") {
            document.insertBlock(a, paragraph("n"));
        } else if (words[0] == "take") {
            // takeBlock hands the block to the caller; its text shows that the right block left.
            QCOMPARE(document.takeBlock(a)->Para()->Text, QStringList({"a", "b", "c"}).at(a));
        } else if (words[0] == "move") {
            document.moveBlock(a, words[2].toInt());
        } else if (words[0] == "change") {
            TBlockPara record = *document.block(a)->Para();
            record.Text = "C";
            QVERIFY(document.changeBlock(a, record, "Text"));
        } else if (words[0] == "title") {
            document.setTitle("New");
            QCOMPARE(document.title(), QString("New"));
        } else {
            document.setStyle("Ocean");
            QCOMPARE(document.styleName(), QString("Ocean"));
        }

        QCOMPARE(log.lines, announced);
        QCOMPARE(texts(document), after);
        QCOMPARE(document.currentIndex(), selected);
        QVERIFY(document.isModified());
        // A second edit keeps the mark on without announcing it again.
        document.setTitle("Again");
        QCOMPARE(log.lines.last(), QString("title Again"));
    }

    // Each call is out of range or empty: inserting at -1 or 4 (valid positions are 0 to 3), a
    // null block, taking 3 (valid 0 to 2), moving to 3, moving a block onto its own place, a link
    // record for a paragraph, index 5. None may change the page, signal or set the mark.
    void refusedEditsChangeAndSayNothing()
    {
        PageDocument document;
        loadAbc(document);
        SignalLog log(document);
        document.insertBlock(-1, paragraph("n"));
        document.insertBlock(4, paragraph("n"));
        document.insertBlock(0, nullptr);
        QCOMPARE(document.takeBlock(3), nullptr);
        document.moveBlock(0, 3);
        document.moveBlock(1, 1);
        QVERIFY(!document.changeBlock(0, TBlockLink{}, "URL"));  // a paragraph is no link
        QVERIFY(!document.changeBlock(5, TBlockPara{}, "Text"));
        QVERIFY(log.lines.isEmpty());
        QCOMPARE(texts(document), QStringList({"a", "b", "c"}));
        QVERIFY(!document.isModified());
    }

    // A taken block belongs to the caller and can be inserted again; after "a" is taken, position
    // 2 is the end of the two left.
    void aTakenBlockCanBePutBack()
    {
        PageDocument document;
        loadAbc(document);
        auto taken = document.takeBlock(0);
        document.insertBlock(2, std::move(taken));
        QCOMPARE(texts(document), QStringList({"b", "c", "a"}));
    }

    // The mark set before loading survives both loadAbc and clearPage: replacing announces only
    // "replaced" and leaves file name and mark as the caller set them.
    void replacingIsNoEdit()
    {
        PageDocument document;
        document.setFileName("/x/Index.qmp");
        document.setModified(true);
        loadAbc(document);
        SignalLog log(document);

        document.clearPage();
        QCOMPARE(log.lines, QStringList{"replaced"});
        QCOMPARE(document.blockCount(), 0);
        QCOMPARE(document.currentIndex(), -1);
        // currentBlock is null when nothing is selected.
        QCOMPARE(document.currentBlock(), nullptr);
        QCOMPARE(document.title(), LoadStr(104));
        // The caller decides about the name and the mark.
        QCOMPARE(document.fileName(), QString("/x/Index.qmp"));
        QVERIFY(document.isModified());

        // adoptStyle announces "adopted" rather than "style" and, unlike setStyle, does not set
        // the mark.
        document.adoptStyle("Marble Hall");
        QCOMPARE(document.styleName(), QString("Marble Hall"));
        document.setCurrentIndex(7);  // not there: none selected
        // The mark is announced only when it turns, so the second setModified(false) adds no line;
        // likewise setShowsLogo(true) with the logo already on adds nothing.
        document.setModified(false);
        document.setModified(false);
        // The logo is on for every page; it goes off and on without an edit.
        QVERIFY(document.showsLogo());
        document.setShowsLogo(true);
        document.setShowsLogo(false);
        QVERIFY(!document.showsLogo());
        document.setShowsLogo(true);
        QCOMPARE(log.lines,
                 (QStringList{"replaced", "adopted Marble Hall", "unmodified", "logo off", "logo on"}));
        // Index 7 earlier left no selection and put no line in the log.
        QCOMPARE(document.currentIndex(), -1);
    }
};

QTEST_MAIN(TestPageDocument)
#include "tst_pagedocument.moc"
