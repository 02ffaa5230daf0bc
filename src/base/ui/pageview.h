#pragma once
// The rendered page (`ctlHTML`): a browser engine view that shows an HTML
// text as if it were a file in the HTML folder, so that the page's relative
// pictures (graphics/sun.gif, backgrnd/waves.jpg) are found, and that says
// when the page, pictures included, has finished loading.
//
// The engine is costly to start and lives in a module of its own
// (LoadableModule), opened when the first page view is made: owners make
// the view when a page is first shown, never at start-up. Without the module
// the view says why it shows nothing, and every load ends as failed.

#include <functional>
#include <memory>
#include <QVariant>
#include <QWidget>

class QLabel;

namespace velmora {

class PageEngine;

class PageView : public QWidget
{
    Q_OBJECT

public:
    // The standard size of the view on the Web tab.
    static constexpr int NormalWidth = 609;
    static constexpr int NormalHeight = 181;

    explicit PageView(QWidget *parent = nullptr);
    ~PageView() override;

    // Makes the window that `holder` lies in ready, before it first shows,
    // for a page view added later, where the view draws through OpenGL (the
    // GPU turned on): a shown window that gains such a view is otherwise
    // made anew (a new native window, a black frame while it is remade).
    static void readyWindowFor(QWidget *holder);

    // Whether the engine could be started; when not, `engineProblem()` says why.
    bool hasEngine() const { return m_engine != nullptr; }
    QString engineProblem() const { return m_engineProblem; }

    // Shows `html` as the page `baseFile` would be shown: relative addresses
    // are looked up from that file's folder, and a picture whose file
    // differs from the link only in letter case is found too. A text too
    // long to hand over directly is written to `baseFile` and loaded from
    // there.
    void showHtml(const QString &html, const QString &baseFile);
    // Loads the file at `path`.
    void showFile(const QString &path);

    // No scroll bars and no frame (the thumbnail), or both (the Web tab).
    void setPlain(bool plain);
    // A page that is only looked at takes no keyboard focus and offers no
    // context menu.
    void setLookOnly(bool lookOnly);
    void setDefaultFontSize(int pixels);

    // Runs `script` in the page; `answer` gets its value later, from the
    // event loop. What it captures must be shared or outlive the view: the
    // engine may answer after the asker has stopped waiting (PageQuestion
    // wraps this safely).
    void runScript(const QString &script, const std::function<void(const QVariant &)> &answer);

    bool isLoading() const { return m_loading; }
    // Whether the last finished load succeeded.
    bool lastLoadSucceeded() const { return m_lastLoadOk; }
    // Runs the event loop until the load in progress has finished or
    // `timeoutMs` have passed. True when no load is in progress at the end.
    bool waitForLoad(int timeoutMs);

    // Runs the event loop until the loaded page has been drawn on the view:
    // the page has produced two frames and two grabs in a row agree. False
    // when `timeoutMs` passed first.
    bool waitForPaint(int timeoutMs);

signals:
    // The page and everything it shows (pictures included) has loaded.
    void pageLoaded(bool ok);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void startLoad();
    void finishLoad(bool ok);
    static void pause(int ms);

    std::unique_ptr<PageEngine> m_engine;
    QString m_engineProblem;
    QLabel *m_problemLabel = nullptr;
    bool m_loading = false;
    bool m_lastLoadOk = false;
};

}  // namespace velmora
