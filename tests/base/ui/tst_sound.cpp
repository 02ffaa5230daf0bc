/*
 * Checks the program's sounds and cursors. Each named wave resource must be a short mono 16-bit
 * PCM file that QSoundEffect loads. PlayWave plays only when General/PlaySounds reads exactly
 * "Yes", and LastPlayedWave reports what it last played. Each resource cursor is a 32 by 32 bitmap
 * whose hot spot lies on drawn pixels, and an unknown cursor name gives the fallback shape
 * together with an error text.
 */
#include "base/artwork.h"
#include "base/settingsstore.h"
#include "base/ui/cursors.h"
#include "base/ui/soundplayer.h"
#include "support/testsupport.h"

#include <QFile>
#include <QPixmap>
#include <QSoundEffect>
#include <QtEndian>
#include <QTest>
#include <QUrl>

using namespace velmora;

namespace {

// Every wave name the program holds; WaveNames must count exactly these eight.
const char *const kSounds[]
    = {"wavClick1", "wavClick2", "wavShred", "wavGlide", "wavWebTurn", "wavUpload", "wavWorks", "wavMate"};

}  // namespace

class TestSound : public QObject
{
    Q_OBJECT

private slots:
    void everySoundIsAShortWave_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : kSounds)
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void everySoundIsAShortWave()
    {
        QFETCH(QString, name);
        const QString path = WaveResourcePath(name);
        QVERIFY2(!path.isEmpty(), qPrintable(name));
        // Lookup ignores case: the upper-case name gives the same path.
        QCOMPARE(WaveResourcePath(name.toUpper()), path);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        // A canonical WAV header is 44 bytes (12 RIFF, 24 fmt, 8 data chunk header), so any more
        // means there are samples.
        QVERIFY(data.size() > 44);
        QCOMPARE(data.mid(0, 4), QByteArray("RIFF"));
        // Bytes 8 to 15 are the WAVE form type followed by the fmt chunk id.
        QCOMPARE(data.mid(8, 8), QByteArray("WAVEfmt "));
        const auto u16 = [&data](int at) { return qFromLittleEndian<quint16>(data.constData() + at); };
        const auto u32 = [&data](int at) { return qFromLittleEndian<quint32>(data.constData() + at); };
        QCOMPARE(u16(20), quint16(1));  // PCM
        QCOMPARE(u16(22), quint16(1));  // mono
        // Offset 24 holds the sample rate and offset 34 the bits per sample.
        QVERIFY(u32(24) == 22050 || u32(24) == 44100);
        QCOMPARE(u16(34), quint16(16));
        // Duration is the bytes after the header divided by rate times 2 bytes per mono 16-bit
        // sample. For example, 44100 sample bytes at 22050 Hz give 1.0 second.
        const double seconds = double(data.size() - 44) / (u32(24) * 2);
        QVERIFY2(seconds > 0.03 && seconds < 2.0, qPrintable(QString::number(seconds)));

        // and the player reads it from the resources
        QSoundEffect effect;
        // Prefixing "qrc" turns the resource path into the URL form that QSoundEffect loads.
        effect.setSource(QUrl(QStringLiteral("qrc") + path));
        // The check waits until loading ends, then requires Ready rather than Error.
        QTRY_VERIFY_WITH_TIMEOUT(effect.status() != QSoundEffect::Loading, 10000);
        QCOMPARE(effect.status(), QSoundEffect::Ready);
    }

    // Sounds play only when the setting is exactly "Yes", read at each call.
    void playsOnlyWhenSwitchedOn_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("plays");
        QTest::newRow("Yes") << "Yes" << true;
        QTest::newRow("lower-case yes") << "yes" << false;
        QTest::newRow("No") << "No" << false;
        QTest::newRow("YES") << "YES" << false;
        QTest::newRow("empty") << "" << false;
    }
    void playsOnlyWhenSwitchedOn()
    {
        QFETCH(QString, setting);
        QFETCH(bool, plays);
        test::TempHome home;
        OpenAppSubKey(QString(), true);
        // A first play with "Yes" records wavClick2 as a baseline. The row's setting then decides
        // whether wavShred replaces it, showing the setting is re-read at each call.
        WriteSetting(QStringLiteral("General"), QStringLiteral("PlaySounds"), QStringLiteral("Yes"));
        PlayWave(QStringLiteral("wavClick2"));
        QCOMPARE(LastPlayedWave(), QStringLiteral("wavClick2"));

        WriteSetting(QStringLiteral("General"), QStringLiteral("PlaySounds"), setting);
        PlayWave(QStringLiteral("wavShred"));
        QCOMPARE(LastPlayedWave(), plays ? QStringLiteral("wavShred") : QStringLiteral("wavClick2"));
    }

    void withoutSettingsNothingPlays()
    {
        test::TempHome home;  // the settings file does not exist yet
        PlayWave(QStringLiteral("wavClick1"));
        // The check uses "not equal" because LastPlayedWave may still hold a name from an earlier
        // test function.
        QVERIFY(LastPlayedWave() != QStringLiteral("wavClick1"));
    }

    void aNewSoundCutsInAndAMissingOneIsSilent()
    {
        test::TempHome home;
        OpenAppSubKey(QString(), true);
        WriteSetting(QStringLiteral("General"), QStringLiteral("PlaySounds"), QStringLiteral("Yes"));
        PlayWave(QStringLiteral("wavWorks"));
        // The upper-case name finds the same sound, and the later call becomes the last played.
        PlayWave(QStringLiteral("WAVMATE"));
        PlayWave(QStringLiteral("wavMate"));
        QCOMPARE(LastPlayedWave(), QStringLiteral("wavMate"));
        PlayWave(QStringLiteral("wavNoSuchSound"));  // plays nothing, raises nothing
        QCOMPARE(WaveResourcePath(QStringLiteral("wavNoSuchSound")), QString());
        QCOMPARE(WaveNames().size(), qsizetype(std::size(kSounds)));
    }

    void cursorsHaveTheirHotSpots_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("hotSpot");
        QTest::newRow("pointing hand") << "Cursor_Hand" << QPoint(12, 3);
        QTest::newRow("open hand") << "Hand_Open" << QPoint(16, 16);
        QTest::newRow("closed hand") << "hand_closed" << QPoint(16, 16);
    }
    void cursorsHaveTheirHotSpots()
    {
        QFETCH(QString, name);
        QFETCH(QPoint, hotSpot);
        const QCursor cursor = ResourceCursor(name);
        QCOMPARE(cursor.shape(), Qt::BitmapCursor);
        QCOMPARE(cursor.hotSpot(), hotSpot);
        const QImage image = cursor.pixmap().toImage();
        QCOMPARE(image.deviceIndependentSize().toSize(), QSize(32, 32));
        // the hot spot lies on the drawing, not in the empty margin
        const QPoint at = hotSpot * image.devicePixelRatio();
        QVERIFY(qAlpha(image.pixel(at)) > 0);
    }

    void unknownCursorGivesTheFallback()
    {
        QString error;
        // The unknown name gives back the fallback shape and fills in the error text.
        const QCursor cursor = ResourceCursor(QStringLiteral("Hand_Waving"), Qt::OpenHandCursor, &error);
        QCOMPARE(cursor.shape(), Qt::OpenHandCursor);
        QCOMPARE(error, QStringLiteral("Resource Hand_Waving not found"));
    }
};

QTEST_MAIN(TestSound)
#include "tst_sound.moc"
