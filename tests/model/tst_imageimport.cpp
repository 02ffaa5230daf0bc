// Bringing a picture into a page: upright, no larger than the page needs,
// in a format browsers show and without the photo's personal metadata.
// The fixtures are made by the test: pictures written by Qt, tagged by
// exiv2 as a phone tags them.
#include "base/appfolders.h"
#include "base/pathhelpers.h"
#include "model/imageimport.h"
#include "support/picturefixtures.h"
#include "support/testsupport.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QTest>

using namespace velmora;

namespace {

// Colours of the stored photo's two halves, left then right; the orientation checks below look for
// where each half ends up.
const QColor Red = test::PhotoLeft;
const QColor Blue = test::PhotoRight;

// The picture as stored, without applying any orientation flag.
QImage storedPixels(const QString &path)
{
    // Auto-transform is off because a reader would otherwise turn the pixels by any Orientation
    // tag left in the file, and the test could not tell upright pixels from a flag that turns
    // them.
    QImageReader reader(path);
    reader.setAutoTransform(false);
    return reader.read();
}

// JPEG encoding shifts colours, so two colours count as alike when every channel differs by less
// than 40; red and blue are far apart on two channels, so the halves cannot pass for each other.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

}  // namespace

class TestImageImport : public QObject
{
    Q_OBJECT

private slots:
    // A new TempHome before every test function and every data row, so the graphics folder starts
    // empty and the file lists compared below hold only what that row imported.
    void init() { m_home = std::make_unique<test::TempHome>(); }
    void cleanup() { m_home.reset(); }

    void sizeForPage_data();
    void sizeForPage();
    void photoComesUprightScaledAndWithoutPersonalData_data();
    void photoComesUprightScaledAndWithoutPersonalData();
    void pictureThatNeedsNoChangeIsNotCompressedAgain();
    void personalDataStaysWhenTheSettingKeepsIt();
    void formatsBrowsersShow_data();
    void formatsBrowsersShow();
    void pictureInTheGraphicsFolderIsNeverWrittenOver();
    void pastedPictureIsScaledAndSavedInItsFormat();

private:
    // Writes the bytes under Pictures/ in the temporary home, outside the graphics folder, as a
    // picture the user picks, and returns its full path.
    QString pictureFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_home->path(QStringLiteral("Pictures/") + name);
        test::WriteTestFile(path, bytes);
        return path;
    }
    // Plain file names sorted by name, so the list comparisons do not depend on directory order.
    QStringList graphicsFiles() const { return QDir(GraphicsFolder()).entryList(QDir::Files, QDir::Name); }

    std::unique_ptr<test::TempHome> m_home;
};

// The longest side is brought down to the limit and the other follows in proportion: 4000x3000 at
// 1600 gives 3000*1600/4000 = 1200. A size at or under the limit, or a limit of 0, stays as it is;
// for 5000x2 the short side comes to 2*1600/5000 = 0.64 and must still be 1 pixel, not 0.
void TestImageImport::sizeForPage_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("landscape photo") << QSize(4000, 3000) << 1600 << QSize(1600, 1200);
    QTest::newRow("portrait photo") << QSize(3000, 4000) << 1600 << QSize(1200, 1600);
    QTest::newRow("at the limit") << QSize(1600, 900) << 1600 << QSize(1600, 900);
    QTest::newRow("small") << QSize(40, 30) << 1600 << QSize(40, 30);
    QTest::newRow("no limit") << QSize(4000, 3000) << 0 << QSize(4000, 3000);
    QTest::newRow("thin strip keeps a pixel") << QSize(5000, 2) << 1600 << QSize(1600, 1);
}

void TestImageImport::sizeForPage()
{
    QFETCH(QSize, size);
    QFETCH(int, limit);
    QFETCH(QSize, expected);
    QCOMPARE(SizeForPage(size, limit), expected);
}

// orientation is the Exif Orientation value; 5 to 8 swap width and height, so 40x20 stored with 6
// or 8 stands as 20x40, while 3 turns it half round and keeps 40x20. The limit applies after
// turning: 400x300 with 6 is 300x400 upright, scaled to 75x100; 1800x1200 at 1600 gives
// 1200*1600/1800 = 1066.67, rounded to 1067.
void TestImageImport::photoComesUprightScaledAndWithoutPersonalData_data()
{
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QSize>("expected");  // upright, on the page
    QTest::newRow("portrait phone photo, small") << QSize(40, 20) << 6 << 1600 << QSize(20, 40);
    QTest::newRow("turned the other way") << QSize(40, 20) << 8 << 1600 << QSize(20, 40);
    QTest::newRow("upside down") << QSize(40, 20) << 3 << 1600 << QSize(40, 20);
    QTest::newRow("large and turned") << QSize(400, 300) << 6 << 100 << QSize(75, 100);
    QTest::newRow("large, upright") << QSize(1800, 1200) << 1 << 1600 << QSize(1600, 1067);
}

void TestImageImport::photoComesUprightScaledAndWithoutPersonalData()
{
    QFETCH(QSize, stored);
    QFETCH(int, orientation);
    QFETCH(int, limit);
    QFETCH(QSize, expected);
    // A JPEG tagged as a phone tags it: the given orientation plus location, serial number and
    // owner fields that the import has to drop.
    const QByteArray original
        = test::PhoneTagged(test::EncodedPicture(test::PhotoPicture(stored), "jpeg"), orientation);
    const QString chosen = pictureFile(QStringLiteral("IMG 0042.JPG"), original);

    // The second setting true drops personal metadata, as the key checks below require;
    // personalDataStaysWhenTheSettingKeepsIt passes false.
    const ImportedImage image = ImportBlockImage(chosen, HTMLFolder(), GraphicsFolder(), {limit, true});
    QVERIFY2(image.ok, qPrintable(image.error));
    // The stored name is relative with a backslash separator, lower-cased and without the space:
    // "IMG 0042.JPG" becomes "img0042.jpg".
    QCOMPARE(image.storedName, QStringLiteral("graphics\\img0042.jpg"));
    QCOMPARE(image.size, expected);
    // originalSize is the upright size before scaling, so for orientations 5 to 8 it is the stored
    // size transposed.
    QCOMPARE(image.originalSize, orientation >= 5 ? stored.transposed() : stored);
    // scaled() holds only when the written size differs from the upright size, so the upside-down
    // row, though turned, counts as not scaled.
    QCOMPARE(image.scaled(), expected != image.originalSize);
    TBlockImage record;
    // TakePicture copies the imported size into the block record's Width and Height as decimal
    // text.
    TakePicture(record, image);
    QCOMPARE(record.Width, QString::number(expected.width()));
    QCOMPARE(record.Height, QString::number(expected.height()));

    // Written upright: the pixels themselves, with no flag left to turn them.
    const QImage written = storedPixels(image.diskPath);
    QCOMPARE(written.size(), expected);
    const int w = written.width();
    const int h = written.height();
    // Samples an eighth of the way in from opposite corners, inside each half and clear of the
    // seam between them and of compression artefacts at the edges.
    const QColor topLeft = written.pixelColor(w / 8, h / 8);
    const QColor bottomRight = written.pixelColor(w - 1 - w / 8, h - 1 - h / 8);
    // The camera's left half (red) ends up on top (6), at the bottom (8)
    // or on the right (3); left stays left (1).
    switch (orientation) {
    case 6:
        QVERIFY(near(topLeft, Red) && near(bottomRight, Blue));
        break;
    case 8:
        QVERIFY(near(topLeft, Blue) && near(bottomRight, Red));
        break;
    case 3:
        QVERIFY(near(topLeft, Blue) && near(bottomRight, Red));
        break;
    default:
        QVERIFY(near(topLeft, Red) && near(bottomRight, Blue));
        break;
    }

    const QStringList keys = test::ExifKeys(image.diskPath);
    for (const char *gone :
         {"Exif.GPSInfo.GPSLatitude", "Exif.GPSInfo.GPSLongitude", "Exif.Photo.BodySerialNumber",
          "Exif.Photo.CameraOwnerName", "Exif.Image.Orientation", "Exif.Image.Make"})
        QVERIFY2(!keys.contains(QLatin1String(gone)), gone);
    QVERIFY(keys.contains(QStringLiteral("Exif.Image.Artist")));
    QVERIFY(keys.contains(QStringLiteral("Exif.Image.Copyright")));

    // The user's own file is as it was.
    QCOMPARE(test::ReadTestFile(chosen), original);
    // Exactly one file lands in the graphics folder, named after the picked file.
    QCOMPARE(graphicsFiles(), QStringList{"img0042.jpg"});
}

// A 64x48 upright photo needs neither scaling nor turning, so its compressed image data is kept:
// decoding the copy gives the original's pixels exactly, and the copy is smaller only because
// metadata was taken out. Without settings passed, the location is dropped as well.
void TestImageImport::pictureThatNeedsNoChangeIsNotCompressedAgain()
{
    const QByteArray original
        = test::PhoneTagged(test::EncodedPicture(test::PhotoPicture(QSize(64, 48)), "jpeg"), 1);
    const QString chosen = pictureFile(QStringLiteral("beach.jpg"), original);
    const ImportedImage image = ImportBlockImage(chosen, HTMLFolder(), GraphicsFolder());
    QVERIFY2(image.ok, qPrintable(image.error));
    QVERIFY(!image.scaled());
    QVERIFY(!test::ExifKeys(image.diskPath).contains(QStringLiteral("Exif.GPSInfo.GPSLatitude")));
    // Decoded, the copy is the same picture to the last pixel.
    QImage before;
    QVERIFY(before.loadFromData(original));
    QCOMPARE(QImage(image.diskPath), before);
    QVERIFY(QFileInfo(image.diskPath).size() < original.size());
}

// Keeping personal data must hold on both paths: the small upright picture copied as it is, and
// the large turned one that is turned and scaled to 75x100 under the limit of 100.
void TestImageImport::personalDataStaysWhenTheSettingKeepsIt()
{
    const QString small
        = pictureFile(QStringLiteral("small.jpg"),
                      test::PhoneTagged(test::EncodedPicture(test::PhotoPicture(QSize(40, 30)), "jpeg"), 1));
    const QString large = pictureFile(
        QStringLiteral("large.jpg"),
        test::PhoneTagged(test::EncodedPicture(test::PhotoPicture(QSize(400, 300)), "jpeg"), 6));
    // Limit 100, and the second field false keeps personal metadata.
    const PictureSettings keep{100, false};
    for (const QString &chosen : {small, large}) {
        const ImportedImage image = ImportBlockImage(chosen, HTMLFolder(), GraphicsFolder(), keep);
        QVERIFY2(image.ok, qPrintable(image.error));
        const QStringList keys = test::ExifKeys(image.diskPath);
        QVERIFY(keys.contains(QStringLiteral("Exif.GPSInfo.GPSLatitude")));
        QVERIFY(keys.contains(QStringLiteral("Exif.Photo.BodySerialNumber")));
        // The turned photo's pixels are upright now: no flag may turn them again.
        if (chosen == large)
            QVERIFY(!keys.contains(QStringLiteral("Exif.Image.Orientation")));
    }
}

// drawing means a white-filled picture of few colours; transparent makes pixel (0,0) fully
// transparent. PNG and WebP keep their format even for a photo; BMP becomes JPEG for a photo and
// PNG for a drawing; a transparent TIFF becomes PNG, so its alpha survives. Names lose spaces and
// are lower-cased: "Big Dog.BMP" becomes "bigdog.jpg".
void TestImageImport::formatsBrowsersShow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");  // the picked file's
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<bool>("drawing");  // few colours
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QByteArray>("writtenFormat");
    QTest::newRow("transparent PNG stays PNG")
        << "Logo.png" << QByteArray("png") << true << false << "graphics\\logo.png" << QByteArray("png");
    QTest::newRow("photo as PNG stays PNG")
        << "shot.png" << QByteArray("png") << false << false << "graphics\\shot.png" << QByteArray("png");
    QTest::newRow("WebP stays WebP") << "clip.webp" << QByteArray("webp") << false << false
                                     << "graphics\\clip.webp" << QByteArray("webp");
    QTest::newRow("BMP photo becomes JPEG") << "Big Dog.BMP" << QByteArray("bmp") << false << false
                                            << "graphics\\bigdog.jpg" << QByteArray("jpeg");
    QTest::newRow("BMP drawing becomes PNG")
        << "plan.bmp" << QByteArray("bmp") << false << true << "graphics\\plan.png" << QByteArray("png");
    QTest::newRow("transparent TIFF becomes PNG") << "cut out.tif" << QByteArray("tiff") << true << false
                                                  << "graphics\\cutout.png" << QByteArray("png");
}

void TestImageImport::formatsBrowsersShow()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(bool, transparent);
    QFETCH(bool, drawing);
    QFETCH(QString, storedName);
    QFETCH(QByteArray, writtenFormat);
    // RGB32 has no alpha channel, hence the conversion to ARGB32 before a transparent pixel can be
    // set.
    QImage picture = drawing ? QImage(30, 20, QImage::Format_RGB32) : test::PhotoPicture(QSize(30, 20));
    if (drawing)
        picture.fill(Qt::white);
    if (transparent) {
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        picture.setPixelColor(0, 0, Qt::transparent);
    }
    const QByteArray bytes = test::EncodedPicture(picture, format);
    const QString chosen = pictureFile(name, bytes);

    const ImportedImage image = ImportBlockImage(chosen, HTMLFolder(), GraphicsFolder());
    QVERIFY2(image.ok, qPrintable(image.error));
    QCOMPARE(image.storedName, storedName);
    // format() comes from the file's contents, so the check is on the bytes written, not on the
    // extension.
    QImageReader reader(image.diskPath);
    QCOMPARE(reader.format(), writtenFormat);
    QCOMPARE(reader.size(), QSize(30, 20));
    if (transparent)
        QCOMPARE(reader.read().pixelColor(0, 0).alpha(), 0);
    // A picture browsers show goes as it is; a converted one leaves no
    // second copy beside it.
    if (writtenFormat == format)
        QCOMPARE(test::ReadTestFile(image.diskPath), bytes);
    QCOMPARE(graphicsFiles().size(), 1);
}

// A file already in the graphics folder: at 1600 the 400x300 picture needs no change and is used
// under its own name with its bytes untouched, phone metadata included; at 100 it is scaled to
// 100x75 and written under a new name carrying that size, leaving the original as it was.
void TestImageImport::pictureInTheGraphicsFolderIsNeverWrittenOver()
{
    const QByteArray original
        = test::PhoneTagged(test::EncodedPicture(test::PhotoPicture(QSize(400, 300)), "jpeg"), 1);
    const QString inGraphics = JoinPath(GraphicsFolder(), QStringLiteral("sea.jpg"));
    test::WriteTestFile(inGraphics, original);

    // Needs no change of its pixels: used where it is, as it is.
    ImportedImage image = ImportBlockImage(inGraphics, HTMLFolder(), GraphicsFolder(), {1600, true});
    QVERIFY2(image.ok, qPrintable(image.error));
    QCOMPARE(image.storedName, QStringLiteral("graphics\\sea.jpg"));
    QCOMPARE(test::ReadTestFile(inGraphics), original);

    // Scaled: written beside it.
    image = ImportBlockImage(inGraphics, HTMLFolder(), GraphicsFolder(), {100, true});
    QVERIFY2(image.ok, qPrintable(image.error));
    QCOMPARE(image.storedName, QStringLiteral("graphics\\sea-100x75.jpg"));
    QCOMPARE(test::ReadTestFile(inGraphics), original);
    // Sorted by name, "sea-100x75.jpg" comes first because '-' sorts before '.'.
    QCOMPARE(graphicsFiles(), (QStringList{"sea-100x75.jpg", "sea.jpg"}));
}

// A pasted image has no file name, so it is stored as "pasted1" with an extension chosen by
// content: a one-colour white screenshot becomes PNG and a photo JPEG. The 300x100 screenshot at
// limit 150 scales to 150x50.
void TestImageImport::pastedPictureIsScaledAndSavedInItsFormat()
{
    QImage screenshot(300, 100, QImage::Format_RGB32);
    screenshot.fill(Qt::white);
    ImportedImage image = ImportPastedImage(screenshot, HTMLFolder(), GraphicsFolder(), {150, true});
    QVERIFY2(image.ok, qPrintable(image.error));
    QCOMPARE(image.storedName, QStringLiteral("graphics\\pasted1.png"));
    QCOMPARE(image.size, QSize(150, 50));
    QCOMPARE(QImageReader(image.diskPath).size(), QSize(150, 50));

    // The photo also gets the number 1, now with the .jpg extension, beside the pasted1.png
    // written above.
    image = ImportPastedImage(test::PhotoPicture(QSize(60, 40)), HTMLFolder(), GraphicsFolder(), {150, true});
    QCOMPARE(image.storedName, QStringLiteral("graphics\\pasted1.jpg"));
    QCOMPARE(QImageReader(image.diskPath).format(), QByteArray("jpeg"));
}

QTEST_MAIN(TestImageImport)
#include "tst_imageimport.moc"
