#include "base/ui/pageview.h"

#include "base/filecase.h"
#include "base/htmlfilewriter.h"
#include "base/stringtable.h"
#include "base/ui/pagequestion.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QEventLoop>
#include <QImage>
#include <QGuiApplication>
#include <QOpenGLWidget>
#include <QTimer>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace velmora {

namespace {

// Longer texts would not fit the data address the engine turns a directly
// handed text into (about 2 MB).
constexpr qsizetype MaxDirectHtmlBytes = 1500 * 1024;

// A page that stays put when a link in it is clicked: the preview shows the
// user's page, not the places it links to.
class PreviewPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted)
            return false;
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }
};

}  // namespace

PageView::PageView(QWidget *parent) : QWebEngineView(parent)
{
    setObjectName(QStringLiteral("ctlHTML"));
    setPage(new PreviewPage(this));
    // A page without colours of its own shows on silver; the page's default
    // font is the interface font, pre-formatted text Courier New.
    page()->setBackgroundColor(QColor(0xC0, 0xC0, 0xC0));
    QWebEngineSettings *settings = page()->settings();
    const QString font = LoadStr(32);
    settings->setFontFamily(QWebEngineSettings::StandardFont,
                            font.isEmpty() ? QStringLiteral("Times New Roman") : font);
    settings->setFontFamily(QWebEngineSettings::FixedFont, QStringLiteral("Courier New"));
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    connect(page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        // A load that a newer one replaced reports itself stopped (it may
        // say so after the newer one began): only a load that ran to its
        // end, well or not, ends the wait.
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus
            || info.status() == QWebEngineLoadingInfo::LoadStoppedStatus)
            return;
        m_loading = false;
        m_lastLoadOk = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
        emit pageLoaded(m_lastLoadOk);
    });
    resize(NormalWidth, NormalHeight);
}

void PageView::startLoad()
{
    m_loading = true;
}

void PageView::showHtml(const QString &html, const QString &baseFile)
{
    startLoad();
    const QUrl base = QUrl::fromLocalFile(baseFile);
    // A picture named in another letter case than its file is still shown.
    const QString page = ReferencesAsOnDisk(html, QFileInfo(baseFile).absolutePath());
    if (page.size() * 4 < MaxDirectHtmlBytes || page.toUtf8().size() < MaxDirectHtmlBytes) {
        setHtml(page, base);
        return;
    }
    WriteHtmlFile(baseFile, page);
    load(base);
}

void PageView::showFile(const QString &path)
{
    startLoad();
    load(QUrl::fromLocalFile(path));
}

void PageView::setPlain(bool plain)
{
    page()->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, !plain);
}

bool PageView::waitForLoad(int timeoutMs)
{
    if (!m_loading)
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &PageView::pageLoaded, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return !m_loading;
}

void PageView::readyWindowFor(QWidget *holder)
{
    // The window systems without a screen (offscreen, minimal) draw no
    // widget through OpenGL, and never remake a window for it.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    // A window is made for OpenGL drawing when a widget that draws that way
    // is among its children as it is made; this one is never shown, so it
    // never sets up OpenGL itself.
    auto *marker = new QOpenGLWidget(holder);
    marker->setObjectName(QStringLiteral("pageViewReady"));
    marker->hide();
}

bool PageView::waitForPaint(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    const auto remaining = [&] { return timeoutMs - int(clock.elapsed()); };
    // The page marks itself once two animation frames have passed, so what
    // was loaded has gone through its renderer at least once.
    page()->runJavaScript(QStringLiteral(
        "window.__velmoraPainted = false;"
        "requestAnimationFrame(function(){requestAnimationFrame(function(){window.__velmoraPainted = true;});});"));
    bool painted = false;
    while (!painted && remaining() > 0) {
        // A question left unanswered when the time is up is answered into
        // its own record later, never into this function's variables.
        PageQuestion question(page(), QStringLiteral("window.__velmoraPainted === true"));
        painted = question.wait(remaining()) && question.answer().toBool();
        if (!painted)
            pause(10);
    }
    // The frame reaches the view a little after the page drew it.
    QImage last = grab().toImage();
    while (remaining() > 0) {
        pause(40);
        QImage next = grab().toImage();
        if (next == last)
            return painted;
        last = std::move(next);
    }
    return false;
}

void PageView::pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace velmora
