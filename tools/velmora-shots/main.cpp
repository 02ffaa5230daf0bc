// velmora-shots: photographs the program's windows and measures its start,
// for the README, the tests and the benchmarks. The program hands its
// screenshot and measuring options over to this one.
#include "app/aboutwindow.h"
#include "app/interfacesizestart.h"
#include "app/mainwindow.h"
#include "app/preferenceswindow.h"
#include "app/programstart.h"
#include "app/splashwindow.h"
#include "app/terminationwatch.h"
#include "app/velmoraapplication.h"
#include "base/appfolders.h"
#include "base/settingsstore.h"
#include "base/ui/pageview.h"
#include "html/ui/previewpanel.h"
#include "previewmeasure.h"
#include "shotoptions.h"
#include "unattendedprompt.h"
#include "unattendedsend.h"
#include "windowpicture.h"
#include "wizardshots.h"

#include <cstdio>
#include <cstring>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>

using namespace velmora;

namespace {

// Screenshots can be taken without a display: the offscreen platform then
// stands in for it.
void chooseHeadlessPlatform(int argc, char **argv)
{
    bool screenshot = false;
    for (int i = 1; i < argc; ++i)
        screenshot = screenshot || std::strncmp(argv[i], "--screenshot", 12) == 0;
    if (screenshot && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The windows photographed without the main window.
int photographAlone(const ShotOptions &options, const QString &home)
{
    InitAppFolder(home);
    if (!options.screenshotAbout.isEmpty()) {
        AboutWindow about;
        about.show();
        return SaveWindowPicture(about, options.screenshotAbout) ? 0 : 1;
    }
    if (!options.screenshotStyleWizard.isEmpty())
        return ScreenshotStyleWizard(home, options.screenshotPage, options.screenshotStyleWizard);
    if (!options.screenshotJoy.isEmpty())
        return RunJoyScreenshot(options.screenshotJoy);
    if (!options.screenshotServerWizard.isEmpty())
        return ScreenshotServerWizard(home, options.screenshotPage, options.screenshotServerWizard);
    if (!options.screenshotPreferences.isEmpty()) {
        PreferencesWindow preferences(SettingsStore::shared());
        preferences.show();
        return SaveWindowPicture(preferences, options.screenshotPreferences) ? 0 : 1;
    }
    SplashWindow splash;
    splash.showPictures();
    splash.show();
    return SaveWindowPicture(splash, options.screenshotSplash) ? 0 : 1;
}

// The main window photographed or measured after a start as the program's.
int photographMainWindow(const ShotOptions &options, MainWindow &window, const UnattendedPrompt &prompt)
{
    if (!options.screenshotUpload.isEmpty())
        return RunUploadScreenshot(window, options.server, options.screenshotUpload, prompt);
    if (!options.screenshot.isEmpty() && !options.server.isEmpty())
        return RunUnattendedSend(window, options.server, options.screenshot, prompt);
    if (options.measurePreview) {
        const long long ms = MeasureFirstPreview(window);
        if (ms < 0) {
            std::fprintf(stderr, "velmora-shots: the preview did not paint within half a minute\n");
            return 1;
        }
        std::printf("first preview painted %lld ms after the click\n", ms);
        return 0;
    }
    // The document (if any) is open and its switch done; the stage asked
    // for is entered the usual way, animations and all.
    if (options.screenshotStage >= 0)
        window.ShowRedPill(options.screenshotStage);
    if (options.phone)
        window.previewPanel()->chkPhone()->setChecked(true);
    // A rendered page is part of the picture only once it has painted.
    for (PageView *view : {window.previewPanel()->ctlHTML(), window.previewPanel()->ctlPhone()}) {
        if (view && view->isVisible())
            view->waitForPaint(5000);
    }
    return SaveWindowPicture(window, options.screenshot) ? 0 : 1;
}

}  // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    TerminationWatch::installSignalHandlers();
    chooseHeadlessPlatform(argc, argv);

    // The size photographed is drawn by Qt: asked for before the
    // application object is made (a command line with faults draws the
    // stored size, and is reported below).
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const ShotOptions early = ParseShotOptions(arguments);
    const InterfaceSizeStart size = ApplyInterfaceSize(argc, argv, early.settings, early.scale);
    VelmoraApplication app(argc, argv);
    ForgetInterfaceSizeRequest();
    if (TerminationWatch::requested())
        return 0;
    if (QApplication::arguments().contains(QStringLiteral("--help"))) {
        std::printf("%s", qPrintable(ShotOptionsUsage()));
        return 0;
    }
    const ShotOptions options = ParseShotOptions(QApplication::arguments());
    QString error = options.error;
    if (error.isEmpty() && !options.wantsScreenshot() && !options.measureStartup && !options.measurePreview)
        error = QStringLiteral("nothing to photograph or measure");
    if (error.isEmpty() && options.measurePreview && !QFileInfo::exists(options.document))
        error = QStringLiteral("no such document: %1").arg(options.document);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "velmora-shots: %s\n%s", qPrintable(error), qPrintable(ShotOptionsUsage()));
        return 2;
    }
    PrepareApplication(options.settings);
    const QString home = DefaultAppFolder(options.home);
    TerminationWatch termination;
    // Nobody answers: a question met on the way (say, the save that the
    // send stage asks for) is answered as if cancelled.
    UnattendedPrompt prompt;

    if (!options.screenshotAbout.isEmpty() || !options.screenshotStyleWizard.isEmpty()
        || !options.screenshotJoy.isEmpty() || !options.screenshotServerWizard.isEmpty()
        || !options.screenshotSplash.isEmpty() || !options.screenshotPreferences.isEmpty())
        return photographAlone(options, home);

    SplashWindow splash;
    const std::unique_ptr<MainWindow> window = OpenMainWindowAfterSplash(splash, home, options.document);
    if (!window)
        return 0;
    if (options.measureStartup) {
        std::printf("main window shown after %lld ms (splash wait %lld ms)\n",
                    static_cast<long long>(sinceStart.elapsed()),
                    static_cast<long long>(splash.lastWaitMs()));
        if (size.chosenNow)
            std::printf("interface size %d %% chosen for a screen %d px high (device pixel ratio %.2f)\n",
                        size.size, size.screenHeight, window->devicePixelRatioF());
        else
            std::printf("interface size %d %% (device pixel ratio %.2f)\n", size.size,
                        window->devicePixelRatioF());
        return 0;
    }
    return photographMainWindow(options, *window, prompt);
}
