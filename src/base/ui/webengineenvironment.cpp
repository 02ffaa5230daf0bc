#include "base/ui/webengineenvironment.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <unistd.h>

namespace velmora {

namespace {

bool EngineUsesGpu()
{
    return !qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--disable-gpu"));
}

}  // namespace

void PrepareWebEngine()
{
    // The engine reports its whole set-up as information when it starts;
    // the terminal is for what went wrong. QT_LOGGING_RULES still wins.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    // Without the GPU the engine draws in software and hands the view
    // finished pictures, so the view's scene is drawn in software too and no
    // OpenGL is loaded at all: on X11 that keeps Mesa and its compiler (some
    // 80 MB and a tenth of a second) off the start and out of the first
    // preview. Whoever turns the GPU on gets the contexts shared between
    // windows that the engine then needs from the start.
    if (EngineUsesGpu())
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    else if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

}  // namespace velmora
