/*
 * Tests the binary page document format at each level: strings, bytes and single entries; the
 * whole-file layout; older versions; damaged, oversized and endless input; the packed reader
 * against the whole reader; and writing a document beside its thumbnail. Inputs come two ways.
 * samplePage and documentBytes go through the real writer, while header, paraEntry, le and str
 * assemble bytes by hand, so the reader can meet layouts the current writer never makes. readBytes
 * and EndlessStream feed ReadDocument from memory, and EndlessStream also counts how many bytes
 * the reader took. Read tests check the result's Stop, BlocksRead, isComplete and what is left in
 * the page.
 */
#include "documents/documentformat.h"
#include "documents/packedblocks.h"
#include "support/testsupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;

namespace {

using test::le;
using test::str;

// A page holding one block of every kind, with texts that are empty,
// non-ASCII and multi-line, so that every field can be told apart.
PageState samplePage()
{
    PageState page;
    page.PageTitle = QStringLiteral("Caf\u00e9 & friends");
    // NewChunk gives a chunk of the kind, and its typed accessor is filled by position in the
    // kind's field order.
    auto para = NewChunk(bkPara);
    *para->Para() = {QStringLiteral("Hi\r\nthere"), 2, 1};
    auto link = NewChunk(bkLink);
    *link->Link() = {"before", "http://example.org/", "click", "", 3, 0};
    auto image = NewChunk(bkImage);
    *image->Image() = {"graphics\\sun.gif", "40", "50", "A sun", "http://", 1, 1};
    auto heading = NewChunk(bkHeading);
    *heading->Heading() = {"2 (Larger)", QStringLiteral("\u65e5\u672c"), 3, 1};
    auto email = NewChunk(bkEmail);
    *email->Email() = {"pre", "me@example.org", "write", "post", 0, 1};
    auto line = NewChunk(bkLine);
    *line->Line() = {"50", "3 (Thin)"};
    // The order matters: later tests reach blocks by index, for example 2 for the image and 4 for
    // the email.
    page.BlockList.push_back(std::move(para));
    page.BlockList.push_back(std::move(link));
    page.BlockList.push_back(std::move(image));
    page.BlockList.push_back(std::move(heading));
    page.BlockList.push_back(std::move(email));
    page.BlockList.push_back(std::move(line));
    return page;
}

// Writes to memory with Ocean as the default style name. WriteDocument's result is not checked, so
// a failed write shows only as different bytes.
QByteArray documentBytes(const PageState &page, const QString &style = QStringLiteral("Ocean"))
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteDocument(buffer, style, page.PageTitle, page.BlockList);
    return buffer.data();
}

DocumentReadResult readBytes(const QByteArray &bytes, PageState &page)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadDocument(buffer, page);
}

// The header of a document of `version` up to the block count, as the older
// writers laid it out.
QByteArray header(const QByteArray &version, std::int32_t count)
{
    // The minor number is the version's last two characters. "1.00" gives 0, with neither style
    // nor title. "1.02" adds the style name. "1.03" and later, such as "1.11", add the title as
    // well.
    QByteArray bytes = DocumentMagic + version;
    const int minor = version.right(2).toInt();
    if (minor > 0)
        bytes += str("Ocean");
    if (minor > 2)
        bytes += str("Stored title");
    return bytes + le(count);
}

QByteArray paraEntry(const QByteArray &text)
{
    // A paragraph entry with the given text, alignment 1 and flag byte 1.
    return le(0) + str(text) + le(1) + QByteArray(1, '\1');
}

// A stream that never ends, of one byte over and over (/dev/zero), that
// counts what was read from it.
class EndlessStream : public QIODevice
{
public:
    // The stream opens itself Unbuffered, so QIODevice does not read ahead into its own buffer and
    // taken() counts only what the reader asked for.
    explicit EndlessStream(const QByteArray &start = QByteArray()) : m_start(start)
    {
        open(ReadOnly | Unbuffered);
    }
    // Being sequential, it gives the reader no size to check, so reading can stop only on what the
    // bytes say.
    bool isSequential() const override { return true; }
    qint64 taken() const { return m_taken; }

protected:
    // Fills every requested byte, first from m_start and then with zeros. It never returns fewer
    // bytes than asked for, and never signals an end.
    qint64 readData(char *data, qint64 size) override
    {
        for (qint64 i = 0; i < size; ++i, ++m_taken)
            data[i] = m_taken < m_start.size() ? m_start.at(m_taken) : '\0';
        return size;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_start;
    qint64 m_taken = 0;
};

}  // namespace

class TestDocumentFormat : public QObject
{
    Q_OBJECT

private slots:
    // A string is written as a four-byte little-endian count followed by its UTF-8 bytes: "abc"
    // gives 02000000 then 616263. The empty string writes only ffffffff. A byte is written as
    // itself.
    void primitivesKeepTheirLayout()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        WriteString(buffer, "abc");
        WriteString(buffer, "");
        WriteString(buffer, QStringLiteral("\u00e9"));  // two UTF-8 bytes: count 1
        WriteByte(buffer, 7);
        QCOMPARE(buffer.data(), QByteArray::fromHex("02000000616263"
                                                    "ffffffff"
                                                    "01000000c3a9"
                                                    "07"));
    }

    // The entry is the kind 00000000, the text "Hi" with its count and bytes, AlignCenter as
    // 02000000, and then the one-byte flag.
    void paragraphEntryIsByteExact()
    {
        TWebChunk chunk(TBlockPara{"Hi", AlignCenter, 1});
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(WriteChunk(buffer, chunk));
        QCOMPARE(buffer.data(), QByteArray::fromHex("00000000"
                                                    "010000004869"
                                                    "02000000"
                                                    "01"));
    }

    // Even a page with no blocks ends with the fixed tail after the zero block count: le(4),
    // le(-1) and the closing text.
    void emptyPageLayout()
    {
        PageState page;
        page.PageTitle = "T";
        const QByteArray expected = "Quomar Velmora File1.11" + str("Ocean") + str("T") + le(0) + le(4)
                                    + le(-1) + "End of Quomar Velmora File >=)";
        QCOMPARE(documentBytes(page), expected);
    }

    void everyKindRoundTrips()
    {
        const PageState written = samplePage();
        const QByteArray bytes = documentBytes(written);
        PageState read;
        read.BlockList.clear();
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        const DocumentReadResult result = ReadDocument(buffer, read);
        QCOMPARE(result.Stop, DocumentStop::None);
        QVERIFY(result.Message.isEmpty());
        QCOMPARE(result.StyleName, QString("Ocean"));
        QCOMPARE(read.PageTitle, written.PageTitle);
        QCOMPARE(read.BlockList.size(), size_t(6));
        // Every block must come back in its place with its kind; spot checks of single fields
        // follow.
        for (size_t i = 0; i < 6; ++i)
            QCOMPARE(read.BlockList[i]->Kind(), written.BlockList[i]->Kind());

        const TBlockEmail *email = read.BlockList[4]->Email();
        QCOMPARE(email->Address, QString("me@example.org"));
        QCOMPARE(email->PreText, QString("pre"));
        QCOMPARE(email->PostText, QString("post"));
        QCOMPARE(read.BlockList[0]->Para()->Text, QString("Hi\r\nthere"));
        // 3 is the link's alignment in samplePage, read back from its four-byte field.
        QCOMPARE(read.BlockList[1]->Link()->Align, std::uint8_t(3));
        QCOMPARE(read.BlockList[2]->Image()->FileName, QString("graphics\\sun.gif"));
        QCOMPARE(read.BlockList[2]->Image()->Height, QString("40"));
        // The heading's new-line toggle is not stored.
        QCOMPARE(read.BlockList[3]->Heading()->NewLine, std::uint8_t(0));
        QCOMPARE(read.BlockList[3]->Heading()->Text, QStringLiteral("\u65e5\u672c"));
        QCOMPARE(read.BlockList[5]->Line()->Thickness, QString("3 (Thin)"));

        // Written again, the page gives the same bytes.
        QCOMPARE(documentBytes(read), bytes);
    }

    // The first four bytes are the kind. The next seven are the address's count and "a@b", even
    // though the record lists the pre text first.
    void emailAddressComesFirst()
    {
        TWebChunk chunk(TBlockEmail{"pre", "a@b", "", "", 0, 0});
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        WriteChunk(buffer, chunk);
        QCOMPARE(buffer.data().mid(4, 7), str("a@b"));
    }

    // Alignment is stored in four bytes but kept in one: 0x102 reads back as 2.
    void alignKeepsItsLowByte()
    {
        PageState page;
        readBytes(header("1.11", 1) + le(0) + str("x") + le(0x102) + QByteArray(1, '\1'), page);
        QCOMPARE(page.BlockList.size(), size_t(1));
        QCOMPARE(page.BlockList[0]->Para()->Align, std::uint8_t(2));
    }

    // Text that is not valid UTF-8 is read as Windows-1252: 0xE9 becomes é and 0x80 the euro sign.
    void windows1252TextIsRead()
    {
        PageState page;
        readBytes(header("1.11", 1) + le(0) + str("caf\xe9 \x80") + le(0) + QByteArray(1, 0), page);
        QCOMPARE(page.BlockList[0]->Para()->Text, QStringLiteral("caf\u00e9 \u20ac"));
    }

    void olderVersions_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<bool>("hasStyle");
        QTest::addColumn<QString>("title");
        // fallback is a fresh page's title, which a document without a stored title leaves in
        // place.
        const QString fallback = PageState().PageTitle;
        QTest::newRow("1.00 blocks only") << QByteArray("1.00") << false << fallback;
        QTest::newRow("1.02 style, no title") << QByteArray("1.02") << true << fallback;
        QTest::newRow("1.03 style and title") << QByteArray("1.03") << true << QString("Stored title");
        QTest::newRow("1.11") << QByteArray("1.11") << true << QString("Stored title");
    }

    void olderVersions()
    {
        QFETCH(QByteArray, version);
        QFETCH(bool, hasStyle);
        QFETCH(QString, title);
        PageState page;
        // Each version gets two paragraphs after its header, and both must read through to the
        // end.
        const DocumentReadResult result
            = readBytes(header(version, 2) + paraEntry("one") + paraEntry("two"), page);
        QCOMPARE(result.Stop, DocumentStop::None);
        QCOMPARE(page.BlockList.size(), size_t(2));
        QCOMPARE(page.BlockList[1]->Para()->Text, QString("two"));
        QCOMPARE(result.HasStyleName, hasStyle);
        QCOMPARE(result.StyleName, hasStyle ? QString("Ocean") : QString());
        QCOMPARE(page.PageTitle, title);
    }

    // What is read from a stream is bounded: the rest stops one byte past
    // the limit; a file that holds more is refused before it is read.
    void restIsReadUpToTheLimit()
    {
        // The limit is 1 MiB.
        constexpr qint64 limit = 1024 * 1024;
        EndlessStream endless;
        QByteArray bytes("start");
        // From a stream of unknown length, AppendRest reads until the array holds one byte past
        // the limit, then answers TooLong. Bytes already in the array count toward that total, so
        // "start" stays at the front and the size is limit + 1.
        QCOMPARE(AppendRest(endless, limit, bytes), ReadStatus::TooLong);
        QCOMPARE(qint64(bytes.size()), limit + 1);
        QVERIFY(bytes.startsWith("start"));

        QBuffer file;
        file.setData(QByteArray(limit + 1, 'x'));
        file.open(QIODevice::ReadOnly);
        bytes.clear();
        // A device of known size over the limit is refused before any read, so pos stays 0. After
        // seek(1), exactly limit bytes remain, and they are all read with Ok.
        QCOMPARE(AppendRest(file, limit, bytes), ReadStatus::TooLong);
        QCOMPARE(file.pos(), qint64(0));
        file.seek(1);
        QCOMPARE(AppendRest(file, limit, bytes), ReadStatus::Ok);
        QCOMPARE(qint64(bytes.size()), limit);
    }

    // Only the header of what is no document is read, however long it is;
    // the first bytes of a document give its reason to stop as before.
    void streamThatIsNoDocumentIsReadNoFurtherThanItsHeader()
    {
        // A stream of zeros fails the magic check after the reader has taken only the magic's and
        // the version's length, not the endless rest.
        EndlessStream zeros;
        PageState page;
        QCOMPARE(ReadDocument(zeros, page).Stop, DocumentStop::NotADocument);
        QCOMPARE(zeros.taken(), qint64(DocumentMagic.size() + DocumentVersion.size()));

        // The right magic with version "2.00" stops as OtherVersion after the same number of
        // bytes, and the result carries the version that was read.
        EndlessStream otherVersion(DocumentMagic + "2.00");
        const DocumentReadResult result = ReadDocument(otherVersion, page);
        QCOMPARE(result.Stop, DocumentStop::OtherVersion);
        QCOMPARE(result.Version, QByteArray("2.00"));
        QCOMPARE(otherVersion.taken(), qint64(DocumentMagic.size() + DocumentVersion.size()));
    }

    void headersThatGiveAnEmptyPage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<DocumentStop>("stop");
        const QByteArray blocks = le(1) + paraEntry("x");
        // A major version other than the reader's gives OtherVersion, and letters or a blank in
        // the version give BadVersion. A magic text with one letter in another case, a short file,
        // a cut-off version or no bytes at all give NotADocument.
        QTest::newRow("other major") << DocumentMagic + "2.00" + blocks << DocumentStop::OtherVersion;
        QTest::newRow("letters") << DocumentMagic + "1.ab" + blocks << DocumentStop::BadVersion;
        QTest::newRow("blank major") << DocumentMagic + " .11" + blocks << DocumentStop::BadVersion;
        QTest::newRow("other magic") << "Quomar Velmora file1.11" + blocks << DocumentStop::NotADocument;
        QTest::newRow("short") << QByteArray("Quomar") << DocumentStop::NotADocument;
        QTest::newRow("no version") << DocumentMagic + "1." << DocumentStop::NotADocument;
        QTest::newRow("empty") << QByteArray() << DocumentStop::NotADocument;
    }

    void headersThatGiveAnEmptyPage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(DocumentStop, stop);
        PageState page;
        // The title is saved first, so the check can show that a refused header leaves the page's
        // own title untouched.
        const QString title = page.PageTitle;
        const DocumentReadResult result = readBytes(bytes, page);
        QCOMPARE(result.Stop, stop);
        QVERIFY(!result.isComplete());
        QVERIFY(!result.Message.isEmpty());
        QVERIFY(page.BlockList.empty());
        QCOMPARE(page.PageTitle, title);
    }

    void stopKindsKeepTheBlocksBefore_data()
    {
        QTest::addColumn<std::int32_t>("kind");
        QTest::addColumn<DocumentStop>("stop");
        QTest::newRow("unknown 9") << std::int32_t(9) << DocumentStop::UnknownKind;
        QTest::newRow("negative") << std::int32_t(-7) << DocumentStop::UnknownKind;
        // Kind -1 is the end marker. Reading stops there and counts as complete, although the
        // header promised three blocks.
        QTest::newRow("end marker") << std::int32_t(-1) << DocumentStop::EndMarker;
    }

    void stopKindsKeepTheBlocksBefore()
    {
        QFETCH(std::int32_t, kind);
        QFETCH(DocumentStop, stop);
        PageState page;
        // Entry "one" reads. The next kind word stops the reader before "three", so exactly one
        // block is kept.
        const DocumentReadResult result
            = readBytes(header("1.11", 3) + paraEntry("one") + le(kind) + paraEntry("three"), page);
        QCOMPARE(result.Stop, stop);
        QCOMPARE(result.BlocksRead, 1);
        QCOMPARE(page.BlockList.size(), size_t(1));
        QCOMPARE(result.isComplete(), stop == DocumentStop::EndMarker);

        // The stop concerns that file only: the next one loads whole.
        page.ClearPage();
        // A stop in one read leaves nothing behind: the next read of a whole document gives all
        // six blocks.
        QCOMPARE(readBytes(documentBytes(samplePage()), page).Stop, DocumentStop::None);
        QCOMPARE(page.BlockList.size(), size_t(6));
    }

    void hugeStringCountStopsWithoutAllocating_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The style name's count is near the int32 maximum, yet only four bytes follow. The reader
        // must stop with StringTooLong instead of reserving that much memory.
        QTest::newRow("style name") << DocumentMagic + "1.11" + le(0x7FFFFFFF) + "tiny";
        // Here the huge count follows kind 0 of the second entry, so the first block is already
        // kept when reading stops.
        QTest::newRow("second block") << header("1.11", 2) + paraEntry("one") + le(0) + le(0x7FFFFFF0) + "xy";
    }

    void hugeStringCountStopsWithoutAllocating()
    {
        QFETCH(QByteArray, bytes);
        PageState page;
        const DocumentReadResult result = readBytes(bytes, page);
        QCOMPARE(result.Stop, DocumentStop::StringTooLong);
        // Blocks read before the stop stay in the page, and their number matches BlocksRead.
        QCOMPARE(int(page.BlockList.size()), result.BlocksRead);
    }

    void hugeBlockCountReadsOnlyWhatIsThere()
    {
        PageState page;
        // The header claims 0x7FFFFFFF blocks but only one entry follows. The reader keeps that
        // block and stops with Truncated rather than trusting the count.
        const DocumentReadResult result = readBytes(header("1.11", 0x7FFFFFFF) + paraEntry("one"), page);
        QCOMPARE(result.Stop, DocumentStop::Truncated);
        QCOMPARE(page.BlockList.size(), size_t(1));
    }

    // Every prefix of a document loads without a crash and keeps exactly the
    // blocks that lie wholly inside it.
    void cutAtEveryOffsetKeepsWholeBlocks()
    {
        const PageState written = samplePage();
        const QByteArray bytes = documentBytes(written);
        // Where each block entry ends.
        QList<qsizetype> ends;
        {
            // This rebuilds, part by part, the layout documentBytes writes, and records the offset
            // where each entry ends. It holds only while WriteDocument writes its header in this
            // order.
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            WriteFixedText(buffer, DocumentMagic + DocumentVersion);
            WriteString(buffer, "Ocean");
            WriteString(buffer, written.PageTitle);
            WriteInteger(buffer, 6);
            for (const auto &chunk : written.BlockList) {
                WriteChunk(buffer, *chunk);
                ends.append(buffer.pos());
            }
        }
        // Every cut from 0 bytes to the whole file. A cut one byte short of an entry's end drops
        // that entry; a cut exactly at its end keeps it. A cut that keeps all six entries but
        // loses the tail still counts as complete.
        for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
            PageState page;
            const DocumentReadResult result = readBytes(bytes.left(cut), page);
            const int whole
                = int(std::count_if(ends.begin(), ends.end(), [cut](qsizetype end) { return end <= cut; }));
            QCOMPARE(int(page.BlockList.size()), whole);
            QCOMPARE(result.isComplete(), whole == 6);
        }
    }

    // The companion reads a large document into packed blocks; every prefix
    // of a document, and every older version, must read as the whole
    // reading does: the same result, title and blocks.
    void packedReadingAnswersAsTheWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.qmp"));
        const QByteArray bytes = documentBytes(samplePage());
        QList<QByteArray> documents;
        for (qsizetype cut = 0; cut <= bytes.size(); ++cut)
            documents.append(bytes.left(cut));
        // The whole document is also relabelled 1.02, 1.00 and 2.11. The first two make the reader
        // skip header fields the bytes still hold; the last is another major version.
        for (const char *version : {"1.02", "1.00", "2.11"})
            documents.append(QByteArray(bytes).replace(DocumentVersion, version));
        for (const QByteArray &document : documents) {
            test::WriteTestFile(path, document);
            PageState whole;
            const DocumentReadResult wholeResult = ReadDocument(path, whole);
            // The packed reader changes the title only when the document stores one, so "default"
            // survives exactly when the whole reading reports no stored title.
            QString title = QStringLiteral("default");
            PackedBlocks packed;
            const DocumentReadResult packedResult = ReadDocument(path, title, packed);
            QCOMPARE(packedResult.Stop, wholeResult.Stop);
            QCOMPARE(packedResult.Message, wholeResult.Message);
            QCOMPARE(packedResult.StyleName, wholeResult.StyleName);
            QCOMPARE(packedResult.BlocksRead, wholeResult.BlocksRead);
            QCOMPARE(title, wholeResult.HasPageTitle ? whole.PageTitle : QStringLiteral("default"));
            QList<QByteArray> wholeBlocks, packedBlocks;
            // Both readings are compared as entry bytes from AppendChunk, since the packed blocks
            // give their chunks only through forEach.
            for (const auto &chunk : whole.BlockList) {
                wholeBlocks.append(QByteArray());
                AppendChunk(wholeBlocks.last(), *chunk);
            }
            packed.forEach([&](const TWebChunk &chunk) {
                packedBlocks.append(QByteArray());
                AppendChunk(packedBlocks.last(), chunk);
            });
            QCOMPARE(packedBlocks, wholeBlocks);
        }
    }

    void writesDocumentAndThumbnail()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Index.qmp");
        QImage thumbnail(ThumbnailWidth, ThumbnailHeight, QImage::Format_RGB32);
        thumbnail.fill(Qt::red);
        const PageState page = samplePage();
        const DocumentWriteResult result = WriteDocument(path, page, "Ocean", thumbnail);
        QVERIFY2(result.DocumentWritten, qPrintable(result.Error));
        QVERIFY2(result.ThumbnailWritten, qPrintable(result.ThumbnailError));
        QCOMPARE(test::ReadTestFile(path), documentBytes(page));
        // The thumbnail sits beside the document, its name being the document's own with ".bmp"
        // appended.
        QCOMPARE(ThumbnailPath(path), dir.filePath("Index.qmp.bmp"));
        const QImage stored(ThumbnailPath(path), "bmp");
        // An image of ThumbnailWidth by ThumbnailHeight is stored as a 196 by 229 bitmap.
        QCOMPARE(stored.size(), QSize(196, 229));
        QVERIFY(HasDocumentHeader(path));
        // HasDocumentHeader is false for the bitmap, although its name also contains ".qmp".
        QVERIFY(!HasDocumentHeader(ThumbnailPath(path)));

        PageState read;
        QCOMPARE(ReadDocument(path, read).Stop, DocumentStop::None);
        QCOMPARE(read.BlockList.size(), size_t(6));
    }

    void unwritableThumbnailLeavesTheDocumentWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Index.qmp");
        QDir().mkpath(ThumbnailPath(path));  // a folder where the thumbnail should go
        QImage thumbnail(8, 8, QImage::Format_RGB32);
        thumbnail.fill(Qt::blue);
        const PageState page = samplePage();
        // With a folder taking the thumbnail's name, only the thumbnail fails. The document is
        // still written whole, and the reason is reported separately.
        const DocumentWriteResult result = WriteDocument(path, page, "Ocean", thumbnail);
        QVERIFY(result.DocumentWritten);
        QVERIFY(!result.ThumbnailWritten);
        QVERIFY(!result.ThumbnailError.isEmpty());
        QCOMPARE(test::ReadTestFile(path), documentBytes(page));
    }

    void failedWriteIsReported()
    {
        QTemporaryDir dir;
        // The parent folder does not exist. The write must fail, say why, and leave no file
        // behind.
        const DocumentWriteResult result
            = WriteDocument(dir.filePath("missing/Index.qmp"), samplePage(), "Ocean");
        QVERIFY(!result.DocumentWritten);
        QVERIFY(!result.Error.isEmpty());
        QVERIFY(!QFile::exists(dir.filePath("missing/Index.qmp")));
    }

    // The new file is made beside the old one and only then put in its
    // place; a name too long for that temporary file makes the write fail.
    void failedWriteLeavesThePreviousDocument()
    {
        QTemporaryDir dir;
        // The name is 254 characters long, so the document itself can be written directly, as
        // WriteTestFile shows.
        const QString path = dir.filePath(QString(250, u'd') + ".qmp");
        const QByteArray previous = documentBytes(samplePage());
        test::WriteTestFile(path, previous);
        QCOMPARE(test::ReadTestFile(path), previous);
        PageState other;
        other.PageTitle = "Other";
        // A different title, page and style, so any partial overwrite would change the bytes
        // compared below.
        const DocumentWriteResult result = WriteDocument(path, other, "Forest");
        QVERIFY(!result.DocumentWritten);
        QVERIFY(!result.Error.isEmpty());
        QCOMPARE(test::ReadTestFile(path), previous);
    }

    void missingFileCannotBeOpened()
    {
        PageState page;
        QCOMPARE(ReadDocument("/nonexistent/x.qmp", page).Stop, DocumentStop::CannotOpen);
    }

    void selectStyleByNameIgnoresCase()
    {
        // Both "Ocean" and "ocean" are present; the first match, at index 1, is the one returned.
        const QStringList names = {"[None]", "Ocean", "Forest", "ocean"};
        QCOMPARE(SelectStyleByName(names, "OCEAN"), 1);
        QCOMPARE(SelectStyleByName(names, "forest"), 2);
        // No name matches "Été" here, so the answer is -1. The next check shows that matching
        // without case also covers non-ASCII letters.
        QCOMPARE(SelectStyleByName(names, QStringLiteral("\u00c9t\u00e9")), -1);
        QCOMPARE(SelectStyleByName({"x", QStringLiteral("\u00e9t\u00e9")}, QStringLiteral("\u00c9T\u00c9")),
                 1);
        QCOMPARE(SelectStyleByName(names, "Desert"), -1);
    }
};

QTEST_GUILESS_MAIN(TestDocumentFormat)
#include "tst_documentformat.moc"
