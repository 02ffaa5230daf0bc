#include "base/artsheet.h"
#include "base/artwork.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace velmora;

namespace {

struct Named {
    const char *name;
    int width, height;
};

// Every picture the program paints, at the size its control gives it.
const Named kPictures[] = {
    {"Toolbar", 620, 96},
    {"QM4Toolbar", 620, 96},
    {"Toolbutt1", 146, 96},
    {"Toolbutt2", 170, 96},
    {"Toolbutt3", 170, 96},
    {"Toolbutt4", 170, 96},
    {"Toolbutt5", 140, 96},
    {"QM4Toolbutt3", 170, 96},
    {"QM4Toolbutt4", 170, 96},
    {"QM4Toolbutt5", 140, 96},
    {"WindyDog", 64, 59},
    {"WindyDogB", 64, 59},
    {"Para", 95, 22},
    {"Link", 95, 22},
    {"Image", 95, 22},
    {"Heading", 95, 22},
    {"Email", 95, 22},
    {"Line", 95, 22},
    {"Para_H", 95, 22},
    {"Link_H", 95, 22},
    {"Image_H", 95, 22},
    {"Heading_H", 95, 22},
    {"Email_H", 95, 22},
    {"Line_H", 95, 22},
    {"Para_T", 281, 40},
    {"Link_T", 281, 40},
    {"Image_T", 281, 40},
    {"Heading_T", 281, 40},
    {"Email_T", 281, 40},
    {"Line_T", 281, 40},
    {"Page_Back", 300, 272},
    {"Page_BuzzBack", 96, 24},
    {"Page_Buzz1", 78, 34},
    {"Page_Buzz2", 78, 34},
    {"Page_Buzz3", 78, 34},
    {"Page_Buzz4", 78, 34},
    {"Page_Buzz5", 78, 34},
    {"Page_Buzz6", 78, 34},
    {"Page_Buzz7", 78, 34},
    {"Page_Buzz8", 78, 34},
    {"Web_Back", 420, 210},
    {"Web_Page", 64, 64},
    {"Web_PageFlash", 64, 64},
    // each upload frame is drawn at its own place over the web picture and
    // reaches no further than the web picture's edge from there
    {"Web_Upload1", 112, 140},
    {"Web_Upload2", 108, 80},
    {"Web_Upload3", 111, 80},
    {"Web_Upload4", 112, 80},
    {"Web_Upload5", 112, 80},
    {"Web_Upload6", 112, 80},
    {"Web_Upload7", 112, 80},
    {"Web_Upload8", 112, 80},
    {"Web_Upload9", 112, 80},
    // the turning frames are drawn at left 72 and cover the web's disc
    {"Web_Rotate1", 276, 210},
    {"Web_Rotate2", 276, 210},
    {"Web_Rotate3", 276, 210},
    {"Web_Rotate4", 276, 210},
    {"Web_LeftUp", 64, 64},
    {"Web_LeftDn", 64, 64},
    {"Web_RightUp", 64, 64},
    {"Web_RightDn", 64, 64},
    {"Web_Tarv", 80, 60},
    {"Web_Evend", 80, 60},
    {"Web_Tucows", 80, 60},
    {"Web_ZDNet", 80, 60},
    {"Web_Sun", 80, 60},
    {"Web_TechTalk", 80, 60},
    {"Web_LookSmart", 80, 60},
    {"Web_Your", 60, 72},
    {"Fire1", 160, 160},
    {"Fire2", 160, 160},
    {"Fire3", 160, 160},
    {"Fire4", 160, 160},
    {"Fire5", 160, 160},
    {"Fire6", 160, 160},
    {"Fire7", 160, 160},
    {"Fire8", 160, 160},
    {"Fire9", 160, 160},
    {"Fire10", 160, 160},
    {"Fire11", 160, 160},
    {"Logo", 120, 40},
    {"Preview", 196, 219},
    {"Max_Dis", 40, 40},
    {"Max_Up", 40, 40},
    {"Max_Dn", 40, 40},
    {"Min_Up", 40, 40},
    {"Min_Dn", 40, 40},
    {"Exit_Up", 40, 40},
    {"Exit_Dn", 40, 40},
    {"Splash", 200, 200},
    {"SPLASH_BACK", 464, 283},
    {"About", 366, 139},
    {"VBSlab", 241, 184},
    {"AppIcon", 256, 256},
    {"Wizard_Style", 120, 240},
    {"Wizard_Server", 120, 240},
};

// Relative luminance of a colour as the web's contrast rules define it.
double Luminance(QColor c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double ContrastRatio(QColor a, QColor b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QImage RenderSvg(const QByteArray &svg, QSize size)
{
    QSvgRenderer renderer(svg);
    QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xc0, 0xc0, 0xc0));  // the windows' silver, seen where a picture is clear
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// A text of a picture and how well it reads: the contrast between its colour
// and the picture under its letters, at the tenth of its pixels that read least.
struct TextContrast {
    QString text;
    double ratio;
    bool large;
    QColor back;  // the colour under the letters where they read least
};

QList<TextContrast> TextContrasts(const QByteArray &svg, QSize size)
{
    static const QRegularExpression textElement(QStringLiteral("<text([^>]*)>([^<]*)</text>"));
    static const QRegularExpression fillAttr(QStringLiteral("\\bfill=\"(#[0-9A-Fa-f]{6})\""));
    static const QRegularExpression opacityAttr(QStringLiteral("fill-opacity=\"([0-9.]+)\""));
    static const QRegularExpression sizeAttr(QStringLiteral("font-size=\"([0-9.]+)\""));
    // The picture without any of its words is what each word is read against.
    const QString source = QString::fromUtf8(svg);
    QString bare = source;
    bare.remove(textElement);
    const QImage under = RenderSvg(bare.toUtf8(), size);
    QList<QRegularExpressionMatch> words;
    for (auto it = textElement.globalMatch(source); it.hasNext();)
        words.append(it.next());
    QList<TextContrast> found;
    for (const QRegularExpressionMatch &m : words) {
        const QString attrs = m.captured(1);
        const QColor fill(fillAttr.match(attrs).captured(1));
        const auto opacity = opacityAttr.match(attrs);
        const double alpha = opacity.hasMatch() ? opacity.captured(1).toDouble() : 1.0;
        const double points = sizeAttr.match(attrs).captured(1).toDouble();
        const bool bold = attrs.contains(QStringLiteral("font-weight=\"bold\""));
        QString withWord = source;  // this word alone, where it stands
        for (qsizetype i = words.size() - 1; i >= 0; --i) {
            if (words[i].capturedStart() != m.capturedStart())
                withWord.remove(words[i].capturedStart(), words[i].capturedLength());
        }
        const QImage whole = RenderSvg(withWord.toUtf8(), size);
        // Each letter pixel against the picture under it; a few pixels of a
        // letter's edge that touch an outline do not decide, the letters do.
        QList<std::pair<double, QColor>> ratios;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                if (whole.pixel(x, y) == under.pixel(x, y))
                    continue;
                const QColor back = under.pixelColor(x, y);
                const QColor letter = QColor::fromRgbF(fill.redF() * alpha + back.redF() * (1 - alpha),
                                                       fill.greenF() * alpha + back.greenF() * (1 - alpha),
                                                       fill.blueF() * alpha + back.blueF() * (1 - alpha));
                ratios.append({ContrastRatio(letter, back), back});
            }
        }
        if (ratios.isEmpty())
            continue;
        const auto tenth = ratios.begin() + ratios.size() / 10;
        std::nth_element(ratios.begin(), tenth, ratios.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        found.append({m.captured(2), tenth->first, points >= 24 || (bold && points >= 18.66), tenth->second});
    }
    return found;
}

// Where the stage pills land on the toolbar: left and width.
const struct {
    const char *pill;
    const char *toolbar;
    int left;
} kPills[] = {
    {"Toolbutt1", "Toolbar", 0},         {"Toolbutt2", "Toolbar", 103},
    {"Toolbutt3", "Toolbar", 230},       {"Toolbutt4", "Toolbar", 354},
    {"Toolbutt5", "Toolbar", 481},       {"Toolbutt1", "QM4Toolbar", 0},
    {"Toolbutt2", "QM4Toolbar", 103},    {"QM4Toolbutt3", "QM4Toolbar", 230},
    {"QM4Toolbutt4", "QM4Toolbar", 354}, {"QM4Toolbutt5", "QM4Toolbar", 481},
};

int paintedPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

}  // namespace

class TestArtwork : public QObject
{
    Q_OBJECT

private slots:
    void everyPictureHasItsSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        for (const Named &picture : kPictures)
            QTest::newRow(picture.name)
                << QString::fromLatin1(picture.name) << QSize(picture.width, picture.height);
    }
    void everyPictureHasItsSize()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QVERIFY(HasResourceBitmap(name));
        const QImage image = ResourceBitmap(name);
        QCOMPARE(image.size(), size);
        // a picture that failed to draw comes out empty
        QVERIFY2(paintedPixels(image) > size.width() * size.height() / 50, qPrintable(name));
        // names are looked up without regard to case, as callers spell them
        QCOMPARE(ResourceBitmap(name.toUpper()), image);
        QCOMPARE(ResourceBitmap(name.toLower()), image);
    }

    void drawsAtThePosition()
    {
        QImage canvas(200, 100, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        DrawResourceBitmap(painter, QStringLiteral("Logo"), 30, 20);
        painter.end();
        const QImage logo = ResourceBitmap(QStringLiteral("Logo"));
        QCOMPARE(canvas.copy(30, 20, logo.width(), logo.height()), logo);
        QCOMPARE(qAlpha(canvas.pixel(10, 10)), 0);
    }

    // On a high-density device the picture keeps its logical size and is
    // drawn from a finer rendering.
    void drawsSharpOnHighDensityDevices()
    {
        QImage canvas(400, 200, QImage::Format_ARGB32_Premultiplied);
        canvas.setDevicePixelRatio(2.0);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        DrawResourceBitmap(painter, QStringLiteral("Logo"), 30, 20);
        painter.end();
        const QImage fine = ResourceBitmap(QStringLiteral("Logo"), 2.0);
        QCOMPARE(fine.size(), QSize(240, 80));
        QCOMPARE(fine.deviceIndependentSize().toSize(), QSize(120, 40));
        QImage drawn = canvas.copy(60, 40, 240, 80);
        drawn.setDevicePixelRatio(2.0);
        QCOMPARE(drawn, fine);
    }

    void missingPictureIsReportedWithItsName()
    {
        QVERIFY(!HasResourceBitmap(QStringLiteral("NoSuchPicture")));
        QImage canvas(10, 10, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        const QImage before = canvas;
        QPainter painter(&canvas);
        QString error;
        QVERIFY(!DrawResourceBitmap(painter, QStringLiteral("NoSuchPicture"), 0, 0, &error));
        painter.end();
        QCOMPARE(error, QStringLiteral("Resource NoSuchPicture not found"));
        QCOMPARE(canvas, before);
        QVERIFY(ResourceBitmap(QStringLiteral("NoSuchPicture")).isNull());
    }

    // A pill drawn over the toolbar must meet it without a seam: where it
    // ends inside the toolbar, its outer columns are the toolbar's own.
    void pillsJoinTheToolbar_data()
    {
        QTest::addColumn<QString>("pill");
        QTest::addColumn<QString>("toolbar");
        QTest::addColumn<int>("left");
        for (const auto &p : kPills)
            QTest::addRow("%s on %s", p.pill, p.toolbar)
                << QString::fromLatin1(p.pill) << QString::fromLatin1(p.toolbar) << p.left;
    }
    void pillsJoinTheToolbar()
    {
        QFETCH(QString, pill);
        QFETCH(QString, toolbar);
        QFETCH(int, left);
        const QImage pillImage = ResourceBitmap(pill);
        const QImage toolbarImage = ResourceBitmap(toolbar);
        QList<int> seams;
        if (left > 0)
            seams << 0 << 1;
        if (left + pillImage.width() < toolbarImage.width())
            seams << pillImage.width() - 2 << pillImage.width() - 1;
        for (int column : seams) {
            for (int y = 0; y < pillImage.height(); ++y) {
                if (pillImage.pixel(column, y) != toolbarImage.pixel(left + column, y))
                    QFAIL(qPrintable(QStringLiteral("differs at column %1, row %2").arg(column).arg(y)));
            }
        }
        // and the middle shows something the plain toolbar does not
        QVERIFY(pillImage != toolbarImage.copy(left, 0, pillImage.width(), pillImage.height()));
    }

    // The pictures a new home folder starts with, for the pages to link.
    void seedPicturesLoad_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::newRow("button") << "HTMLFiles/graphics/button.gif" << QSize(88, 31);
        for (const char *tile :
             {"paper.jpg", "marble.jpg", "waves.jpg", "leaves.jpg", "sky.jpg", "stars.gif"})
            QTest::newRow(tile) << QStringLiteral("HTMLFiles/backgrnd/") + QLatin1String(tile)
                                << QSize(128, 128);
    }
    void seedPicturesLoad()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        const QImage image(QStringLiteral(":/seed/") + path);
        QCOMPARE(image.size(), size);
    }

    // Every word drawn on the art reads against what is under it: 4.5:1, or
    // 3:1 for large text, as the web's contrast rules ask of text.
    void everyTextOnTheArtIsReadable()
    {
        QStringList failures;
        for (const Named &picture : kPictures) {
            QFile file(QStringLiteral(":/art/%1.svg").arg(QLatin1String(picture.name)));
            QVERIFY2(file.open(QIODevice::ReadOnly), picture.name);
            for (const TextContrast &t :
                 TextContrasts(file.readAll(), QSize(picture.width, picture.height))) {
                const double needed = t.large ? 3.0 : 4.5;
                if (t.ratio < needed)
                    failures << QStringLiteral("%1 \"%2\": %3:1 over %4")
                                    .arg(QLatin1String(picture.name), t.text)
                                    .arg(t.ratio, 0, 'f', 2)
                                    .arg(t.back.name());
            }
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
    }

    void artSheetShowsEveryPicture()
    {
        const QImage sheet = RenderArtSheet(1400);
        QCOMPARE(sheet.width(), 1400);
        QVERIFY(sheet.height() > 1000);

        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("sheet.png"));
        QProcess cli;
        cli.start(qEnvironmentVariable("VELMORA_CLI"), {QStringLiteral("art-sheet"), out});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        QCOMPARE(QImage(out).size(), sheet.size());
    }
};

QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
