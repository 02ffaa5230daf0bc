#pragma once
// What a page view asks of the browser engine. The engine is large (it
// roughly doubles what the program loads), so it lives in a module of its
// own (see LoadableModule) opened when the first page view is made; this
// interface is
// all the program knows of it. Plain virtual functions and callbacks only:
// the module shares no Qt meta-objects with the program.

#include <functional>
#include <QColor>
#include <QString>

class QUrl;
class QVariant;
class QWidget;

namespace velmora {

class PageEngine
{
public:
    virtual ~PageEngine() = default;

    // The engine's own view, a child of the widget it was made for.
    virtual QWidget *view() const = 0;

    virtual void setHtml(const QString &html, const QUrl &base) = 0;
    virtual void load(const QUrl &url) = 0;

    virtual void setScrollBarsShown(bool shown) = 0;
    virtual void setDefaultFontSize(int pixels) = 0;
    // The page drawn `factor` times its size (its layout width divided by it).
    virtual void setZoomFactor(double factor) = 0;

    // Runs `script` in the page. `answer` gets its value later, from the
    // event loop; the engine also calls it with an empty value when it drops
    // the page, so what it captures must outlive the engine or be shared.
    virtual void runScript(const QString &script, const std::function<void(const QVariant &)> &answer) = 0;
};

// How the page looks before the page sets anything, and who hears that a
// load has run to its end (well or not).
struct PageEngineSetup {
    QColor background;
    QString standardFont;
    QString fixedFont;
    std::function<void(bool ok)> loadFinished;
};

// The module, and its one entry point: makes an engine whose view is a
// child of `parent`.
inline constexpr char PageEngineModuleFile[] = "velmora-pageengine.so";
using MakePageEngineFunction = PageEngine *(*)(QWidget *parent, const PageEngineSetup &setup);
inline constexpr char MakePageEngineSymbol[] = "velmora_make_page_engine";

}  // namespace velmora
