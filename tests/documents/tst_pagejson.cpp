/*
 * Tests the page JSON reader and writer against a fixture holding every block kind and against
 * many small inputs. ReadPageJson fills either a JsonPage, whose blocks are a vector of chunks, or
 * a PackedJsonPage read by a streaming reader. WritePageJson turns a title, style and block list
 * back into text. The two readings are compared through the stored bytes of their blocks, since
 * the block containers differ. Faulty inputs must fail with a message naming the fault and must
 * leave the page emptied.
 */
#include "base/stringtable.h"
#include "documents/documentformat.h"
#include "documents/pagejson.h"

#include <QFile>
#include <QTest>

using namespace velmora;

namespace {

// Every kind of block, written as the writer writes it.
QByteArray allKinds()
{
    // The path is built at compile time from VELMORA_SOURCE_DIR, so the fixture comes from the
    // source tree. A file that will not open gives empty bytes instead of an error.
    QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/tests/documents/fixtures/allkinds.json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The blocks as a document stores them, to compare two readings.
QByteArray storedBlocks(const std::vector<std::unique_ptr<TWebChunk>> &blocks)
{
    // Appending every chunk with AppendChunk gives one byte string per block list, so two lists
    // compare equal only if every block stores the same bytes in the same order.
    QByteArray bytes;
    for (const auto &chunk : blocks)
        AppendChunk(bytes, *chunk);
    return bytes;
}

// Does the same for packed blocks, visited in order through forEach, so the result can be compared
// with a tree reading's bytes.
QByteArray storedBlocks(const PackedBlocks &blocks)
{
    QByteArray bytes;
    blocks.forEach([&bytes](const TWebChunk &chunk) { AppendChunk(bytes, chunk); });
    return bytes;
}

}  // namespace

// Slots ending in _data feed rows to the slot of the same name; QFETCH reads the current row's
// columns.
class TestPageJson : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryKind()
    {
        JsonPage page;
        QString error;
        // QVERIFY2 prints the reader's message if the fixture does not read.
        QVERIFY2(ReadPageJson(allKinds(), page, &error), qPrintable(error));
        QCOMPARE(page.PageTitle, QString("Fish & <Chips>"));
        QCOMPARE(page.Style, QString("Marble"));
        // Block 1 is not checked field by field here; writesWhatItReads covers its bytes.
        QCOMPARE(page.Blocks.size(), std::size_t(6));
        // A CR LF pair inside text survives reading as two characters.
        QCOMPARE(page.Blocks[0]->Para()->Text, QString("Hello\r\nWorld"));
        QCOMPARE(page.Blocks[0]->Para()->Align, std::uint8_t(2));
        // The expected file name holds a single backslash, as the reader gives it.
        QCOMPARE(page.Blocks[2]->Image()->FileName, QString("graphics\\sun.gif"));
        QCOMPARE(page.Blocks[3]->Heading()->Text, QString::fromUtf8("Caf\u00e9 \"Z\""));
        QCOMPARE(page.Blocks[4]->Email()->Address, QString("a@b.example"));
        QCOMPARE(page.Blocks[5]->Line()->Thickness, QString("6 (Thickest)"));
    }

    // The writer gives the fields a document stores, in its order, one
    // block per line; reading it back gives the same text again.
    void writesWhatItReads()
    {
        JsonPage page;
        QVERIFY(ReadPageJson(allKinds(), page));
        const QByteArray json = WritePageJson(page.PageTitle, page.Style, page.Blocks);
        QCOMPARE(json, allKinds().replace("\\u00e9", "\xC3\xA9"));
        JsonPage again;
        QVERIFY(ReadPageJson(json, again));
        // A second reading and writing gives the same bytes again, so a round trip changes
        // nothing.
        QCOMPARE(WritePageJson(again.PageTitle, again.Style, again.Blocks), json);
    }

    void controlCharactersAreEscaped()
    {
        std::vector<std::unique_ptr<TWebChunk>> blocks;
        blocks.push_back(NewChunk(bkPara));
        // Holds a tab and the control character U+0001.
        blocks[0]->Para()->Text = QString("a\tb") + QChar(1);
        const QByteArray json = WritePageJson("T", "", blocks);
        QVERIFY(json.contains(R"("Text": "a\tb\u0001")"));
        JsonPage page;
        QVERIFY(ReadPageJson(json, page));
        QCOMPARE(page.Blocks[0]->Para()->Text, blocks[0]->Para()->Text);
        // An empty list is written as [] with two-space indents, and the text ends in a newline.
        QCOMPARE(WritePageJson("T", "", {}),
                 QByteArray("{\n  \"PageTitle\": \"T\",\n  \"Style\": \"\",\n  \"Blocks\": []\n}\n"));
    }

    void missingFieldsTakeNewBlockDefaults()
    {
        JsonPage page;
        QVERIFY(ReadPageJson(R"({"Blocks": [{"Kind": "Link"}, {"Kind": "Image"},
                                {"Kind": "Heading", "NewLine": true}, {"Kind": "Line"}]})",
                             page));
        // A missing title takes the string-table entry LoadStr(104), not an empty text.
        QCOMPARE(page.PageTitle, LoadStr(104));
        QCOMPARE(page.Style, QString());
        QCOMPARE(page.Blocks[0]->Link()->URL, QString("http://"));
        QCOMPARE(page.Blocks[1]->Image()->LinkURL, QString("http://"));
        QCOMPARE(page.Blocks[2]->Heading()->Size, QString("1 (Largest)"));
        // NewLine true reads as 1.
        QCOMPARE(page.Blocks[2]->Heading()->NewLine, std::uint8_t(1));
        QCOMPARE(page.Blocks[3]->Line()->Thickness, QString("6 (Thickest)"));
        // A heading's NewLine is not stored, so it is not written; a Line
        // has no alignment at all.
        const QList<QByteArray> lines = WritePageJson("", "", page.Blocks).split('\n');
        QCOMPARE(
            lines.at(6),
            QByteArray(
                "    {\"Kind\": \"Heading\", \"Size\": \"1 (Largest)\", \"Text\": \"\", \"Align\": 0},"));
        QCOMPARE(lines.at(7),
                 QByteArray("    {\"Kind\": \"Line\", \"Width\": \"\", \"Thickness\": \"6 (Thickest)\"}"));
    }

    // A large page is read into packed blocks by a streaming reader; every
    // input, usual or odd, faulty or not, must give what the tree reader
    // gives: the same answer, message, title, style and blocks.
    void packedReadingAnswersAsTheTree_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("every kind") << allKinds();
        QTest::newRow("empty page") << QByteArray("{}");
        QTest::newRow("no blocks") << QByteArray(R"({"PageTitle": "T", "Blocks": []})");
        // The order of the page's keys must not matter to either reader.
        QTest::newRow("blocks before the title") << QByteArray(
            R"({"Blocks": [{"Kind": "Heading", "Text": "H"}], "Style": "S", "PageTitle": "T"})");
        // With Kind last, a streaming reader has to keep the fields until it knows the block's
        // kind. Align 2.0 is a whole number written with a fraction.
        QTest::newRow("kind last, fields in any order") << QByteArray(
            R"({"Blocks": [{"NewLine": true, "Text": "x", "Align": 2.0, "Kind": "Paragraph"}]})");
        QTest::newRow("missing fields") << QByteArray(R"({"Blocks": [{"Kind": "Link"}, {"Kind": "Line"}]})");
        QTest::newRow("heading toggle") << QByteArray(R"({"Blocks": [{"Kind": "Heading", "NewLine": 1}]})");
        // (Escaped in a plain literal: moc misreads a raw one holding \".)
        QTest::newRow("escapes and other scripts")
            << QByteArray("{\"PageTitle\": \"a\\\"b\\\\c\\u00e9\\ud83d\\ude00\", \"Blocks\": "
                          "[{\"Kind\": \"Paragraph\", \"Text\": \"\\r\\n\\t\\u0000\\u65e5\"}]}");
        QTest::newRow("UTF-8 as is") << QByteArray("{\"PageTitle\": \"Caf\xC3\xA9 \xE6\x97\xA5\"}");
        // 1e2 is 100, and -0 is zero.
        QTest::newRow("exponent") << QByteArray(
            R"({"Blocks": [{"Kind": "Email", "Align": 1e2, "NewLine": -0}]})");
        // Both readers must agree on a repeated key, whether it wins or fails.
        QTest::newRow("key twice in a block")
            << QByteArray(R"({"Blocks": [{"Kind": "Paragraph", "Text": "a", "Text": "b"}]})");
        QTest::newRow("title twice") << QByteArray(R"({"PageTitle": "a", "PageTitle": "b"})");
        QTest::newRow("lone surrogate") << QByteArray(R"({"PageTitle": "\ud800"})");
        QTest::newRow("invalid UTF-8") << QByteArray("{\"PageTitle\": \"\xC3\x28\"}");
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF{}");
        QTest::newRow("text after the page") << QByteArray("{} x");
        // The length argument keeps the NUL and the brace after it, which a C string would cut
        // off.
        QTest::newRow("NUL after the page") << QByteArray("{}\0{", 4);
        QTest::newRow("raw control character") << QByteArray("{\"PageTitle\": \"a\tb\"}");
        QTest::newRow("null title") << QByteArray(R"({"PageTitle": null})");
        QTest::newRow("kind not text") << QByteArray(R"({"Blocks": [{"Kind": 1}]})");
        QTest::newRow("field of another kind") << QByteArray(R"({"Blocks": [{"Kind": "Line", "Align": 1}]})");
        QTest::newRow("text not a string") << QByteArray(R"({"Blocks": [{"Kind": "Paragraph", "Text": 5}]})");
        QTest::newRow("align as text") << QByteArray(R"({"Blocks": [{"Kind": "Paragraph", "Align": "1"}]})");
        QTest::newRow("align too big") << QByteArray(R"({"Blocks": [{"Kind": "Paragraph", "Align": 256}]})");
        // 1e400 lies beyond the range of a double.
        QTest::newRow("huge number") << QByteArray(R"({"Blocks": [{"Kind": "Paragraph", "Align": 1e400}]})");
        QTest::newRow("nested value") << QByteArray(R"({"Blocks": [{"Kind": "Paragraph", "Text": ["a"]}]})");
        // With three faults, both readers must report the same one.
        QTest::newRow("two faults") << QByteArray(
            R"({"Zebra": 1, "Blocks": [{"Kind": "Table"}], "Apple": 2})");
        QTest::newRow("not json") << QByteArray("{\"Blocks\": [");
        QTest::newRow("not an object") << QByteArray("[]");
    }

    void packedReadingAnswersAsTheTree()
    {
        QFETCH(QByteArray, json);
        JsonPage tree;
        QString treeError;
        const bool treeRead = ReadPageJson(json, tree, &treeError);
        PackedJsonPage packed;
        QString packedError;
        // The streaming reader must give the same success or failure as the tree reader.
        QCOMPARE(ReadPageJson(json, packed, &packedError), treeRead);
        // The messages must match word for word.
        QCOMPARE(packedError, treeError);
        QCOMPARE(packed.PageTitle, tree.PageTitle);
        QCOMPARE(packed.Style, tree.Style);
        // The cast is needed because the packed list counts in qsizetype and the vector in
        // std::size_t.
        QCOMPARE(packed.Blocks.size(), qsizetype(tree.Blocks.size()));
        QCOMPARE(storedBlocks(packed.Blocks), storedBlocks(tree.Blocks));
    }

    void faultsAreNamed_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("named");
        QTest::newRow("not json") << QByteArray("{\"Blocks\": [") << "not valid JSON";
        QTest::newRow("not an object") << QByteArray("[]") << "JSON object";
        QTest::newRow("unknown page key") << QByteArray(R"({"Title": "x"})") << "\"Title\"";
        QTest::newRow("title not text") << QByteArray(R"({"PageTitle": 3})") << "\"PageTitle\"";
        QTest::newRow("blocks not a list") << QByteArray(R"({"Blocks": {}})") << "\"Blocks\"";
        // Blocks are numbered from 1 in messages.
        QTest::newRow("block not an object") << QByteArray(R"({"Blocks": [1]})") << "block 1";
        QTest::newRow("kind missing") << QByteArray(R"({"Blocks": [{"Text": "x"}]})") << "\"Kind\"";
        // The fault is in the second block, so the message says "block 2".
        QTest::newRow("unknown kind") << QByteArray(R"({"Blocks": [{"Kind": "Line"}, {"Kind": "Table"}]})")
                                      << "block 2: unknown kind \"Table\"";
        QTest::newRow("field of another kind") << QByteArray(R"({"Blocks": [{"Kind": "Line", "Align": 1}]})")
                                               << "block 1 (Line): unknown key \"Align\"";
        // HTML is not an accepted field, even for a paragraph.
        QTest::newRow("html is not a field")
            << QByteArray(R"({"Blocks": [{"Kind": "Paragraph", "HTML": ""}]})") << "unknown key \"HTML\"";
        QTest::newRow("text not a string")
            << QByteArray(R"({"Blocks": [{"Kind": "Paragraph", "Text": 5}]})") << "\"Text\" must be a text";
        QTest::newRow("align too big")
            << QByteArray(R"({"Blocks": [{"Kind": "Paragraph", "Align": 256}]})") << "\"Align\"";
        // 1.5 is refused because Align must be a whole number.
        QTest::newRow("align fraction")
            << QByteArray(R"({"Blocks": [{"Kind": "Paragraph", "Align": 1.5}]})") << "\"Align\"";
    }

    void faultsAreNamed()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, named);
        JsonPage page;
        // The title is set beforehand to show that a failed read clears it.
        page.PageTitle = "left over";
        QString error;
        QVERIFY(!ReadPageJson(json, page, &error));
        QVERIFY2(error.contains(named), qPrintable(error));
        // A failed read leaves no blocks and an empty title, not the earlier value.
        QVERIFY(page.Blocks.empty());
        QVERIFY(page.PageTitle.isEmpty());
    }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestPageJson)
#include "tst_pagejson.moc"
