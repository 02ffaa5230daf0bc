#pragma once
// The rendered page (`ctlHTML`): a browser engine view that shows an HTML
// text as if it were a file in the HTML folder, so that the page's relative
// pictures (graphics/sun.gif, backgrnd/waves.jpg) are found, and that says
// when the page, pictures included, has finished loading.
//
// The engine is costly to start: owners make the view when a page is first
// shown, never at start-up.

#include <QWebEngineView>

namespace velmora {

class PageView : public QWebEngineView
{
    Q_OBJECT

public:
    // The standard size of the view on the Web tab.
    static constexpr int NormalWidth = 609;
    static constexpr int NormalHeight = 181;

    explicit PageView(QWidget *parent = nullptr);

    // Makes the window that `holder` lies in ready, before it first shows,
    // for a page view added later: the view draws through OpenGL, and a
    // shown window that gains such a view is otherwise made anew (a new
    // native window, a black frame while it is remade).
    static void readyWindowFor(QWidget *holder);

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

private:
    void startLoad();
    static void pause(int ms);

    bool m_loading = false;
    bool m_lastLoadOk = false;
};

}  // namespace velmora
