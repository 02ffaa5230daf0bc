// Each kind's record through the document file and the companion's JSON:
// the bytes of every entry, and every field back in its own place.
#include "documents/documentformat.h"
#include "documents/pagejson.h"
#include "support/testsupport.h"

#include <QBuffer>
#include <QTest>

using namespace velmora;
using test::le;
using test::str;

namespace {

// Gives one raw byte, as the entry stores its trailing flag, unlike le, which gives four bytes.
QByteArray flag(char value)
{
    return QByteArray(1, value);
}

// Returns an empty array when WriteChunk fails, so a failed write shows up as a mismatch against
// the row's expected bytes.
QByteArray entryBytes(const TWebChunk &chunk)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!WriteChunk(buffer, chunk))
        return {};
    return buffer.data();
}

std::unique_ptr<TWebChunk> readEntry(const QByteArray &bytes, DocumentStop &stop)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    auto chunk = ReadChunk(buffer, stop);
    if (chunk && !buffer.atEnd())
        return nullptr;  // the entry must be read to its last byte
    return chunk;
}

// The record as it comes back from a document or JSON: a heading's new-line
// toggle is neither stored nor written.
TWebChunk::Details asStored(TWebChunk::Details details)
{
    if (auto *heading = std::get_if<TBlockHeading>(&details))
        heading->NewLine = 0;
    return details;
}

}  // namespace

// Registers the variant so it can serve as a QTest data column.
Q_DECLARE_METATYPE(TWebChunk::Details)

class TestBlockRecords : public QObject
{
    Q_OBJECT

private slots:
    // Every field holds a value of its own, so that two fields swapped,
    // left out or read into each other's place show.
    void everyKindRoundTrips_data()
    {
        // Each row pairs a record with the exact bytes of its entry: a four-byte kind number, then
        // the fields in stored order. Most kinds end with a four-byte alignment and a one-byte
        // flag; Heading has no flag, and Line has neither.
        QTest::addColumn<TWebChunk::Details>("record");
        QTest::addColumn<QByteArray>("entry");

        QTest::newRow("Paragraph") << TWebChunk::Details(TBlockPara{"Hi\r\nthere", AlignRight, 1})
                                   << le(0) + str("Hi\r\nthere") + le(3) + flag(1);
        QTest::newRow("Link") << TWebChunk::Details(
            TBlockLink{"pre", "http://x.example/", "click", "post", AlignLeft, 1})
                              << le(1) + str("pre") + str("http://x.example/") + str("click") + str("post")
                                     + le(1) + flag(1);
        // The empty third field is written as le(-1), the count every empty string gets. "Café"
        // shows that text is stored as UTF-8.
        QTest::newRow("Image") << TWebChunk::Details(TBlockImage{
            "graphics\\sun.gif", "40", "", QStringLiteral("Caf\u00e9"), "http://y.example/", AlignCenter, 0})
                               << le(2) + str("graphics\\sun.gif") + str("40") + le(-1) + str("Caf\xc3\xa9")
                                      + str("http://y.example/") + le(2) + flag(0);
        QTest::newRow("Heading") << TWebChunk::Details(
            TBlockHeading{"2 (Larger)", QStringLiteral("\u65e5\u672c"), AlignCenter, 1})
                                 << le(3) + str("2 (Larger)") + str("\xe6\x97\xa5\xe6\x9c\xac") + le(2);
        // The record names the pre text before the address, yet the entry writes the address
        // first, then "Mail", "me", the empty post text as -1, and AlignNone as 0.
        QTest::newRow("Email") << TWebChunk::Details(
            TBlockEmail{"Mail", "me@example.org", "me", "", AlignNone, 1})
                               << le(4) + str("me@example.org") + str("Mail") + str("me") + le(-1) + le(0)
                                      + flag(1);
        QTest::newRow("Line") << TWebChunk::Details(TBlockLine{"50", "3 (Thin)"})
                              << le(5) + str("50") + str("3 (Thin)");
        // 255 is the largest value the byte fields hold. The flag byte 0xff must come back as 255,
        // and the empty text as the count -1.
        QTest::newRow("byte values at their limit")
            << TWebChunk::Details(TBlockPara{"", 255, 255}) << le(0) + le(-1) + le(255) + flag('\xff');
    }

    void everyKindRoundTrips()
    {
        QFETCH(TWebChunk::Details, record);
        QFETCH(QByteArray, entry);
        const TWebChunk chunk(record);
        // This is the record expected after any round trip: the same as written, except that a
        // heading's NewLine reads back as 0.
        const TWebChunk::Details stored = asStored(record);

        QCOMPARE(entryBytes(chunk), entry);

        // stop is seeded with a value other than None, so the check below proves that ReadChunk
        // set it.
        DocumentStop stop = DocumentStop::Truncated;
        const auto fromDocument = readEntry(entry, stop);
        QVERIFY(fromDocument);
        QCOMPARE(stop, DocumentStop::None);
        QVERIFY(fromDocument->details() == stored);

        // The same record also goes through the JSON page writer and reader. The block read back
        // must equal the stored form and write the same entry bytes as the original.
        std::vector<std::unique_ptr<TWebChunk>> blocks;
        blocks.push_back(std::make_unique<TWebChunk>(record));
        JsonPage fromJson;
        QString error;
        QVERIFY2(ReadPageJson(WritePageJson("T", "S", blocks), fromJson, &error), qPrintable(error));
        QCOMPARE(fromJson.Blocks.size(), std::size_t(1));
        QVERIFY(fromJson.Blocks[0]->details() == stored);
        QCOMPARE(entryBytes(*fromJson.Blocks[0]), entry);
    }
};

QTEST_GUILESS_MAIN(TestBlockRecords)
#include "tst_blockrecords.moc"
