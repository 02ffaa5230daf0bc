/*
 * Checks how lists of styles are written to and loaded from the style file, and how colour values
 * turn into text and back. The file starts with a four-byte little-endian style count, and each
 * style follows as seven strings: its name, its background path and five colours as text. Loading
 * stops at the first damaged style, keeps every whole style before it and reports why through Stop
 * and Error. The helpers in the unnamed namespace work on an in-memory buffer, so most slots need
 * no file.
 */
#include "documents/fileprimitives.h"
#include "styles/stylefile.h"
#include "support/testsupport.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;

namespace {

using test::le;
using test::str;

TStyleChunk ocean()
{
    // Visited links: red 255, green 128, blue 0.
    return {"Ocean", "backgrnd\\waves.jpg", 0xFFFFFF, 0, 0xFF0000, 0xFF, 0x0080FF};
}

QByteArray styleBytes(const QList<TStyleChunk> &styles)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteStyles(buffer, styles);
    return buffer.data();
}

StyleLoadResult load(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return LoadStyles(buffer);
}

// One style written by hand: -1 stands for an empty background path, and bg is the text of the
// background colour.
QByteArray styleEntry(const QByteArray &name, const QByteArray &bg = "clWhite")
{
    return str(name) + le(-1) + str(bg) + str("clBlack") + str("clBlue") + str("clRed") + str("clRed");
}

bool sameStyle(const TStyleChunk &a, const TStyleChunk &b)
{
    return a.Name == b.Name && a.Background == b.Background && a.BgColor == b.BgColor
           && a.TextColor == b.TextColor && a.LinkColor == b.LinkColor && a.ActiveColor == b.ActiveColor
           && a.VisitedColor == b.VisitedColor;
}

}  // namespace

class TestStyleFile : public QObject
{
    Q_OBJECT

private slots:
    void oceanIsTheListedBytes()
    {
        // Each string is a four-byte count one less than its length, then its bytes: Ocean is
        // counted 4, and 4 + 9 + 22 + 11 + 11 + 10 + 9 + 13 makes 89.
        const QByteArray expected = le(1) + str("Ocean") + str("backgrnd\\waves.jpg") + str("clWhite")
                                    + str("clBlack") + str("clBlue") + str("clRed") + str("$000080ff");
        QCOMPARE(expected.size(), 89);
        QCOMPARE(styleBytes({ocean()}), expected);
        QCOMPARE(expected.left(8), QByteArray::fromHex("0100000004000000"));
    }

    void stylesRoundTripThroughTheFile()
    {
        // Plain has an empty background, a value written as clBtnFace, clNone and a colour with
        // all bits set; the third style has a name outside ASCII and a path with a space.
        QList<TStyleChunk> styles
            = {ocean(),
               {"Plain", "", 0x80000000u + 15, 0x1FFFFFFFu, 0x123456, 0xFFFFFFFFu, 12632256},
               {QStringLiteral("Caf\u00e9"), "a b\\c.gif", 1, 2, 3, 4, 5}};
        QTemporaryDir dir;
        const QString path = dir.filePath("Styles.data");
        QString error;
        QVERIFY2(WriteStylesToFile(path, styles, &error), qPrintable(error));
        // An empty background is the count -1 with nothing behind it.
        QVERIFY(test::ReadTestFile(path).contains(str("Plain") + le(-1) + str("clBtnFace")));
        const StyleLoadResult result = LoadStyles(path);
        QCOMPARE(result.Stop, StyleLoadStop::None);
        QCOMPARE(result.Styles.size(), 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(sameStyle(result.Styles[i], styles[i]), qPrintable(styles[i].Name));
    }

    void colourTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<quint32>("value");
        // Names match in any letter case; a number is decimal or, after $, hexadecimal in at most
        // eight digits, and it must fit 32 bits, with -1 wrapping to all bits set. Anything else,
        // a leading blank included, gives no value.
        QTest::newRow("name") << "clSilver" << true << quint32(12632256);
        QTest::newRow("name in other case") << "CLWHITE" << true << quint32(0xFFFFFF);
        QTest::newRow("system colour") << "clinfobk" << true << quint32(0x80000018);
        QTest::newRow("none") << "clNone" << true << quint32(0x1FFFFFFF);
        QTest::newRow("decimal") << "65280" << true << quint32(65280);
        QTest::newRow("negative") << "-1" << true << quint32(0xFFFFFFFF);
        QTest::newRow("hex") << "$000080ff" << true << quint32(0x80FF);
        QTest::newRow("upper hex") << "$00FF" << true << quint32(0xFF);
        QTest::newRow("empty") << "" << false << quint32(0);
        QTest::newRow("dollar alone") << "$" << false << quint32(0);
        QTest::newRow("unknown name") << "clPink" << false << quint32(0);
        QTest::newRow("digits and letters") << "12a" << false << quint32(0);
        QTest::newRow("blank first") << " 12" << false << quint32(0);
        QTest::newRow("hex too big") << "$123456789" << false << quint32(0);
        QTest::newRow("signed hex") << "$-1" << false << quint32(0);
        QTest::newRow("decimal too big") << "4294967296" << false << quint32(0);
    }

    void colourTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(quint32, value);
        const std::optional<quint32> colour = TextToColor(text);
        QCOMPARE(colour.has_value(), valid);
        if (valid)
            QCOMPARE(*colour, value);
    }

    void colourValuesAreWrittenByNameOrHex()
    {
        // A value that has a colour name is written by that name, any other as $ and eight
        // lower-case hex digits.
        QCOMPARE(ColorToText(0), QString("clBlack"));
        QCOMPARE(ColorToText(0x80000000u + 21), QString("cl3DDkShadow"));
        QCOMPARE(ColorToText(0x0080FF), QString("$000080ff"));
        QCOMPARE(ColorToText(0xFFFFFFFFu), QString("$ffffffff"));
    }

    void badColourStopsAndKeepsTheStylesBefore()
    {
        const StyleLoadResult result
            = load(le(3) + styleEntry("First") + styleEntry("Second", "seablue") + styleEntry("Third"));
        QCOMPARE(result.Stop, StyleLoadStop::BadColour);
        QCOMPARE(result.Styles.size(), 1);
        QCOMPARE(result.Styles[0].Name, QString("First"));
        QVERIFY(result.Error.contains("seablue"));
        QVERIFY(result.Error.contains("Second"));
    }

    void filesWithoutStyles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A count of 0 ignores what follows, and a negative count or fewer than four bytes also
        // load nothing, with no stop reason.
        QTest::newRow("count 0") << le(0) + styleEntry("Ignored");
        QTest::newRow("negative count") << le(-5);
        QTest::newRow("three bytes") << QByteArray("\1\0\0", 3);
        QTest::newRow("empty") << QByteArray();
    }

    void filesWithoutStyles()
    {
        QFETCH(QByteArray, bytes);
        const StyleLoadResult result = load(bytes);
        QVERIFY(result.Styles.isEmpty());
        QCOMPARE(result.Stop, StyleLoadStop::None);
    }

    void missingFileGivesNoStyles()
    {
        const StyleLoadResult result = LoadStyles("/nonexistent/Styles.data");
        QVERIFY(result.Styles.isEmpty());
        QCOMPARE(result.Stop, StyleLoadStop::CannotOpen);
    }

    void cutAtEveryOffsetKeepsWholeStyles()
    {
        const QByteArray bytes = styleBytes({ocean(), ocean(), ocean()});
        const qsizetype entry = (bytes.size() - 4) / 3;
        for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
            const StyleLoadResult result = load(bytes.left(cut));
            // A cut inside the count loads nothing and reports no stop, while a cut after it keeps
            // only the entries that end before it and, short of all three, reports Truncated.
            const int whole = cut < 4 ? 0 : int((cut - 4) / entry);
            QCOMPARE(result.Styles.size(), whole);
            QCOMPARE(result.Stop == StyleLoadStop::Truncated, cut >= 4 && whole < 3);
        }
    }

    void hugeStringCountStops()
    {
        // The second style's name claims a string of 0x7FFFFFFF bytes with only three behind it,
        // and loading must stop as truncated rather than try to read that much.
        const StyleLoadResult result = load(le(2) + styleEntry("One") + le(0x7FFFFFFF) + "abc");
        QCOMPARE(result.Styles.size(), 1);
        QCOMPARE(result.Stop, StyleLoadStop::Truncated);
    }
};

QTEST_GUILESS_MAIN(TestStyleFile)
#include "tst_stylefile.moc"
