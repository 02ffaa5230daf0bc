#include "base/ui/pageview.h"

#include "base/filecase.h"
#include "base/htmlfilewriter.h"
#include "base/stringtable.h"
#include "base/ui/loadablemodule.h"
#include "base/ui/pageengine.h"
#include "base/ui/pagequestion.h"
#include "base/ui/webengineenvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QOpenGLWidget>
#include <QTimer>
#include <QUrl>

namespace velmora {

namespace {

enum : int {
    TextInterfaceFont = 32,
    TextCannotShow = 9002,
    TextPageShown = 11419,
};

// Longer texts would not fit the data address the engine turns a directly
// handed text into (about 2 MB).
constexpr qsizetype MaxDirectHtmlBytes = 1500 * 1024;

// The engine's settings must be in place before the application object
// makes its first OpenGL context; every program that can show a page gets
// them as its application object is made.
void prepareEngineAtApplicationStart()
{
    PrepareWebEngine();
}
Q_COREAPP_STARTUP_FUNCTION(prepareEngineAtApplicationStart)

// The engine, opened after the application object exists, warns that OpenGL
// contexts are not shared; without the GPU they need not be (see
// webengineenvironment.h), so that one warning is not passed on.
QtMessageHandler g_messagesBeforeEngine = nullptr;

void passOnAllButSharingWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("AA_ShareOpenGLContexts")))
        return;
    g_messagesBeforeEngine(type, context, message);
}

QFunctionPointer openPageEngine(QString *problem)
{
    const bool quiet = !QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts);
    if (quiet)
        g_messagesBeforeEngine = qInstallMessageHandler(passOnAllButSharingWarning);
    const QFunctionPointer make
        = LoadableModule::entry(QLatin1String(PageEngineModuleFile), MakePageEngineSymbol, problem);
    if (quiet)
        qInstallMessageHandler(g_messagesBeforeEngine);
    return make;
}

}  // namespace

PageView::PageView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctlHTML"));
    resize(NormalWidth, NormalHeight);

    // A page without colours of its own shows on silver; the page's default
    // font is the interface font, pre-formatted text Courier New.
    PageEngineSetup setup;
    setup.background = QColor(0xC0, 0xC0, 0xC0);
    const QString font = LoadStr(TextInterfaceFont);
    setup.standardFont = font.isEmpty() ? QStringLiteral("Times New Roman") : font;
    setup.fixedFont = QStringLiteral("Courier New");
    // The engine and its view go before this widget does (see ~PageView).
    setup.loadFinished = [this](bool ok) { finishLoad(ok); };

    const auto make = reinterpret_cast<MakePageEngineFunction>(openPageEngine(&m_engineProblem));
    if (make) {
        m_engine.reset(make(this, setup));
        m_engine->view()->setGeometry(rect());
        setFocusProxy(m_engine->view());
        m_engine->view()->setAccessibleName(LoadStr(TextPageShown));
        return;
    }
    m_problemLabel = new QLabel(LoadStr(TextCannotShow).arg(m_engineProblem), this);
    m_problemLabel->setObjectName(QStringLiteral("lblEngineProblem"));
    m_problemLabel->setWordWrap(true);
    m_problemLabel->setAlignment(Qt::AlignCenter);
    m_problemLabel->setGeometry(rect());
}

PageView::~PageView() = default;

void PageView::resizeEvent(QResizeEvent *)
{
    if (m_engine)
        m_engine->view()->setGeometry(rect());
    if (m_problemLabel)
        m_problemLabel->setGeometry(rect().adjusted(8, 8, -8, -8));
}

void PageView::startLoad()
{
    m_loading = true;
}

void PageView::finishLoad(bool ok)
{
    m_loading = false;
    m_lastLoadOk = ok;
    emit pageLoaded(ok);
}

void PageView::showHtml(const QString &html, const QString &baseFile)
{
    startLoad();
    if (!m_engine) {
        QTimer::singleShot(0, this, [this] { finishLoad(false); });
        return;
    }
    const QUrl base = QUrl::fromLocalFile(baseFile);
    // A picture named in another letter case than its file is still shown.
    const QString page = ReferencesAsOnDisk(html, QFileInfo(baseFile).absolutePath());
    if (page.size() * 4 < MaxDirectHtmlBytes || page.toUtf8().size() < MaxDirectHtmlBytes) {
        m_engine->setHtml(page, base);
        return;
    }
    WriteHtmlFile(baseFile, page);
    m_engine->load(base);
}

void PageView::showFile(const QString &path)
{
    startLoad();
    if (!m_engine) {
        QTimer::singleShot(0, this, [this] { finishLoad(false); });
        return;
    }
    m_engine->load(QUrl::fromLocalFile(path));
}

void PageView::setPlain(bool plain)
{
    if (m_engine)
        m_engine->setScrollBarsShown(!plain);
}

void PageView::setLookOnly(bool lookOnly)
{
    const Qt::FocusPolicy focus = lookOnly ? Qt::NoFocus : Qt::StrongFocus;
    const Qt::ContextMenuPolicy menu = lookOnly ? Qt::NoContextMenu : Qt::DefaultContextMenu;
    setFocusPolicy(focus);
    setContextMenuPolicy(menu);
    if (m_engine) {
        m_engine->view()->setFocusPolicy(focus);
        m_engine->view()->setContextMenuPolicy(menu);
    }
}

void PageView::setDefaultFontSize(int pixels)
{
    if (m_engine)
        m_engine->setDefaultFontSize(pixels);
}

void PageView::runScript(const QString &script, const std::function<void(const QVariant &)> &answer)
{
    if (m_engine)
        m_engine->runScript(script, answer);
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
    // Only a page engine that draws through OpenGL needs it (see
    // webengineenvironment.h), and the window systems without a screen
    // (offscreen, minimal) draw no widget that way.
    const QString platform = QGuiApplication::platformName();
    if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts) || platform == QLatin1String("offscreen")
        || platform == QLatin1String("minimal"))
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
    if (!m_engine)
        return false;
    QElapsedTimer clock;
    clock.start();
    const auto remaining = [&] { return timeoutMs - int(clock.elapsed()); };
    // The page marks itself once two animation frames have passed, so what
    // was loaded has gone through its renderer at least once.
    runScript(QStringLiteral("window.__velmoraPainted = false;"
                             "requestAnimationFrame(function(){requestAnimationFrame(function(){window.__"
                             "velmoraPainted = true;});});"),
              {});
    bool painted = false;
    while (!painted && remaining() > 0) {
        // A question left unanswered when the time is up is answered into
        // its own record later, never into this function's variables.
        PageQuestion question(*this, QStringLiteral("window.__velmoraPainted === true"));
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
