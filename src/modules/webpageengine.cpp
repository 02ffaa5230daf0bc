// The page engine module: Qt WebEngine behind the program's PageEngine
// interface. Built as velmora-pageengine.so and opened by the program the
// first time it shows a page.

#include "base/ui/pageengine.h"

#include <QPointer>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace velmora {

namespace {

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

class WebPageEngine : public PageEngine
{
public:
    WebPageEngine(QWidget *parent, const PageEngineSetup &setup) : m_view(new QWebEngineView(parent))
    {
        m_view->setPage(new PreviewPage(m_view));
        QWebEnginePage *page = m_view->page();
        page->setBackgroundColor(setup.background);
        QWebEngineSettings *settings = page->settings();
        settings->setFontFamily(QWebEngineSettings::StandardFont, setup.standardFont);
        settings->setFontFamily(QWebEngineSettings::FixedFont, setup.fixedFont);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        settings->setAttribute(QWebEngineSettings::AutoLoadImages, true);
        QObject::connect(page, &QWebEnginePage::loadingChanged, m_view,
                         [finished = setup.loadFinished](const QWebEngineLoadingInfo &info) {
                             // A load that a newer one replaced reports itself
                             // stopped (it may say so after the newer one began):
                             // only a load that ran to its end counts.
                             if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus
                                 || info.status() == QWebEngineLoadingInfo::LoadStoppedStatus)
                                 return;
                             if (finished)
                                 finished(info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
                         });
    }

    // The view goes with the engine, before the widget that holds it: the
    // load callback refers to that widget.
    ~WebPageEngine() override { delete m_view.data(); }

    QWidget *view() const override { return m_view; }
    void setHtml(const QString &html, const QUrl &base) override { m_view->setHtml(html, base); }
    void load(const QUrl &url) override { m_view->load(url); }

    void setScrollBarsShown(bool shown) override
    {
        m_view->page()->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, shown);
    }

    void setZoomFactor(double factor) override { m_view->setZoomFactor(factor); }

    void setDefaultFontSize(int pixels) override
    {
        m_view->page()->settings()->setFontSize(QWebEngineSettings::DefaultFontSize, pixels);
    }

    void runScript(const QString &script, const std::function<void(const QVariant &)> &answer) override
    {
        if (answer)
            m_view->page()->runJavaScript(script, answer);
        else
            m_view->page()->runJavaScript(script);
    }

private:
    QPointer<QWebEngineView> m_view;
};

}  // namespace

}  // namespace velmora

extern "C" Q_DECL_EXPORT velmora::PageEngine *velmora_make_page_engine(QWidget *parent,
                                                                       const velmora::PageEngineSetup &setup)
{
    return new velmora::WebPageEngine(parent, setup);
}
