// The thumbnail kept beside a document.
#include "documents/documentformat.h"
#include "documents/thumbnailfile.h"
#include "model/pagestate.h"
#include "support/testsupport.h"

#include <QTest>

using namespace velmora;

// Writes a document together with a picture, then reads the picture back through the document's
// own path rather than through the bitmap file.
class TestThumbnailFile : public QObject
{
    Q_OBJECT

private slots:
    void readsTheBitmapBesideADocument();
};

void TestThumbnailFile::readsTheBitmapBesideADocument()
{
    test::TempHome home;
    PageState page;
    QImage picture(ThumbnailWidth, ThumbnailHeight, QImage::Format_RGB32);
    picture.fill(QColor(10, 120, 200));
    const QString doc = home.path(QStringLiteral("Index.qmp"));
    // The picture is a solid fill, so any point of it shows whether the colours came through the
    // write and the read; ThumbnailWritten reports the bitmap step apart from DocumentWritten.
    QVERIFY(WriteDocument(doc, page, QStringLiteral("[None]"), picture).ThumbnailWritten);

    const QImage read = ReadThumbnail(doc);
    // The size expected back is fixed at 196 by 229, and the colour is checked at an inner point,
    // so the bitmap must come back whole and unchanged.
    QCOMPARE(read.size(), QSize(196, 229));
    QCOMPARE(read.pixelColor(100, 100), QColor(10, 120, 200));

    // No thumbnail, or a file that is not a document: nothing to show.
    const QString bare = home.path(QStringLiteral("Bare.qmp"));
    QVERIFY(WriteDocument(bare, page, QStringLiteral("[None]")).DocumentWritten);
    QVERIFY(ReadThumbnail(bare).isNull());
    const QString other = home.path(QStringLiteral("Other.qmp"));
    test::WriteTestFile(other, "not a document");
    // Other.qmp gets a real thumbnail beside it, copied byte for byte from the first document's,
    // so the null result below shows that ReadThumbnail looks at the document itself and not only
    // at the bitmap.
    test::WriteTestFile(other + QStringLiteral(".bmp"), test::ReadTestFile(ThumbnailPath(doc)));
    QVERIFY(ReadThumbnail(other).isNull());
    // A document that does not exist also gives a null image rather than an error.
    QVERIFY(ReadThumbnail(home.path(QStringLiteral("Missing.qmp"))).isNull());
}

QTEST_MAIN(TestThumbnailFile)
#include "tst_thumbnailfile.moc"
