// The rendered page and the thumbnail, on the real engine, offscreen.
#include "base/appfolders.h"
#include "base/pathhelpers.h"
#include "base/ui/pagequestion.h"
#include "base/ui/pageview.h"
#include "html/previewtext.h"
#include "html/ui/thumbnailrenderer.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace velmora;

namespace {

// A picture file of one colour under the HTML folder.
void writePicture(const QString &path, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(image.save(path));
}

QVariant evaluate(PageView &view, const QString &script)
{
    PageQuestion question(view, script);
    question.wait(5000);
    return question.answer();
}

// How long the busy page keeps the engine busy once it has loaded.
constexpr int BusyMs = 3000;

// A page that keeps the engine busy for BusyMs once loaded: it neither
// paints nor answers a question before then, as a page too large to lay out
// within a wait.
QString busyPage()
{
    return QStringLiteral("<HTML><BODY>Busy<SCRIPT>window.onload = function () { setTimeout(function () {"
                          " var end = Date.now() + %1; while (Date.now() < end) {} }, 0); };</SCRIPT>"
                          "</BODY></HTML>")
        .arg(BusyMs);
}

bool near(QColor a, QColor b, int tolerance = 24)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace

class TestPageView : public QObject
{
    Q_OBJECT

private slots:
    void picturesAreLoadedWhenThePageSaysSo();
    void lowerCaseCentredDivShowsCentred();
    void aReplacedLoadDoesNotEndTheWait();
    void thumbnailHasThePageColoursAndPicture();
    void thumbnailKeepsThePageProportions();
    void lateAnswerAfterTheWaitGaveUp_data();
    void lateAnswerAfterTheWaitGaveUp();
    void thumbnailOfAPageTooSlowToPaint();
};

void TestPageView::picturesAreLoadedWhenThePageSaysSo()
{
    test::TempHome home;
    writePicture(JoinPath(HTMLFolder(), QStringLiteral("graphics/sun.png")), QSize(40, 30), Qt::yellow);
    PageView view;
    QCOMPARE(view.objectName(), QStringLiteral("ctlHTML"));
    view.show();
    QSignalSpy loaded(&view, &PageView::pageLoaded);
    view.showHtml(QStringLiteral("<HTML><BODY><IMG SRC=\"graphics/sun.png\"></BODY></HTML>"),
                  PreviewCopyPath());
    QVERIFY(view.isLoading());
    QVERIFY(loaded.wait(15000));
    QCOMPARE(loaded.first().first().toBool(), true);
    QVERIFY(!view.isLoading());
    const QVariant width = evaluate(
        view, QStringLiteral("document.images[0].complete ? document.images[0].naturalWidth : -1"));
    QCOMPARE(width.toInt(), 40);
}

void TestPageView::lowerCaseCentredDivShowsCentred()
{
    test::TempHome home;
    const QString typed
        = QStringLiteral("<HTML><BODY>\r\n<div align=center>\r\nMiddle\r\n</div>\r\n</BODY></HTML>");
    const QString shown = DisplayHTML(typed);
    QCOMPARE(shown, QStringLiteral("<HTML><BODY>\r\n<P align=center>\r\nMiddle\r\n</P>\r\n</BODY></HTML>"));

    PageView view;
    view.show();
    QSignalSpy loaded(&view, &PageView::pageLoaded);
    view.showHtml(shown, PreviewCopyPath());
    QVERIFY(loaded.wait(15000));
    const QVariant align
        = evaluate(view, QStringLiteral("(function(){var p=document.querySelector('p');"
                                        "return p ? window.getComputedStyle(p).textAlign : 'none';})()"));
    QVERIFY2(align.toString().contains(QLatin1String("center")), qPrintable(align.toString()));
}

// A page asked for while another still loads replaces it: the wait ends
// with the newer page there, not when the older one gives up.
void TestPageView::aReplacedLoadDoesNotEndTheWait()
{
    test::TempHome home;
    PageView view;
    view.show();
    view.showHtml(QStringLiteral("<HTML><BODY>first</BODY></HTML>"), PreviewCopyPath());
    view.showHtml(QStringLiteral("<HTML><HEAD><TITLE>second</TITLE></HEAD><BODY>second</BODY></HTML>"),
                  PreviewCopyPath());
    QVERIFY(view.waitForLoad(15000));
    QVERIFY(view.lastLoadSucceeded());
    QCOMPARE(evaluate(view, QStringLiteral("document.title")).toString(), QStringLiteral("second"));
}

void TestPageView::thumbnailHasThePageColoursAndPicture()
{
    test::TempHome home;
    writePicture(JoinPath(HTMLFolder(), QStringLiteral("graphics/blue.png")), QSize(300, 200),
                 QColor(0, 0, 255));
    // A dark green page with a blue picture at its top left.
    const QString page = QStringLiteral("<HTML><BODY BGCOLOR=\"#006000\" TEXT=\"#FFFFFF\" style=\"margin:0\">"
                                        "<IMG SRC=\"graphics/blue.png\" WIDTH=300 HEIGHT=200></BODY></HTML>");
    const QImage thumb = RenderThumbnail(page, PreviewCopyPath());
    QVERIFY(!thumb.isNull());
    QCOMPARE(thumb.size(), QSize(196, 229));
    thumb.save(QStringLiteral("/tmp/velmora-thumb.png"));
    // The picture covers about the left half and top half of the thumbnail.
    QVERIFY2(near(thumb.pixelColor(30, 40), QColor(0, 0, 255)), qPrintable(thumb.pixelColor(30, 40).name()));
    QVERIFY2(near(thumb.pixelColor(170, 200), QColor(0, 0x60, 0)),
             qPrintable(thumb.pixelColor(170, 200).name()));
}

void TestPageView::thumbnailKeepsThePageProportions()
{
    test::TempHome home;
    writePicture(JoinPath(HTMLFolder(), QStringLiteral("graphics/square.png")), QSize(300, 300),
                 QColor(0, 0, 255));
    const QString page
        = QStringLiteral("<HTML><BODY BGCOLOR=\"#FFFFFF\" style=\"margin:0\">"
                         "<IMG SRC=\"graphics/square.png\" WIDTH=300 HEIGHT=300></BODY></HTML>");
    const QImage thumb = RenderThumbnail(page, PreviewCopyPath());
    QCOMPARE(thumb.size(), QSize(196, 229));
    // The square is as wide as it is high in the thumbnail too.
    int width = 0;
    int height = 0;
    for (int x = 0; x < thumb.width(); ++x)
        width += near(thumb.pixelColor(x, 10), QColor(0, 0, 255));
    for (int y = 0; y < thumb.height(); ++y)
        height += near(thumb.pixelColor(10, y), QColor(0, 0, 255));
    QVERIFY2(width > 60, qPrintable(QString::number(width)));
    QVERIFY2(qAbs(width - height) <= 2, qPrintable(QStringLiteral("%1 x %2").arg(width).arg(height)));
}

void TestPageView::lateAnswerAfterTheWaitGaveUp_data()
{
    QTest::addColumn<bool>("destroyView");
    QTest::newRow("view kept") << false;
    QTest::newRow("view destroyed") << true;
}

void TestPageView::lateAnswerAfterTheWaitGaveUp()
{
    QFETCH(bool, destroyView);
    test::TempHome home;
    auto view = std::make_unique<PageView>();
    view->show();
    view->showHtml(busyPage(), PreviewCopyPath());
    QVERIFY(view->waitForLoad(15000));
    // The wait gives up while its question to the page is still unanswered.
    QVERIFY(!view->waitForPaint(300));
    if (destroyView)
        view.reset();
    // The late answer (or the empty one the engine hands out when it drops
    // the page) comes while the program runs on.
    QTest::qWait(BusyMs + 500);
    // A later wait is not misled by the earlier question.
    if (view)
        QVERIFY(view->waitForPaint(15000));
}

void TestPageView::thumbnailOfAPageTooSlowToPaint()
{
    test::TempHome home;
    // The renderer gives up waiting and drops its view while the page still
    // owes it an answer.
    const QImage thumb = RenderThumbnail(busyPage(), PreviewCopyPath(), 1500);
    QCOMPARE(thumb.size(), QSize(196, 229));
    QTest::qWait(BusyMs);
}

QTEST_MAIN(TestPageView)
#include "tst_pageview.moc"
