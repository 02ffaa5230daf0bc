// Quomar Velmora: the desktop program.
#include "app/aboutwindow.h"
#include "app/firstframe.h"
#include "app/mainwindow.h"
#include "app/previewmeasure.h"
#include "app/splashwindow.h"
#include "app/startoptions.h"
#include "app/terminationwatch.h"
#include "app/unattendedsend.h"
#include "app/velmoraapplication.h"
#include "app/windowpicture.h"
#include "base/appfolders.h"
#include "base/appinfo.h"
#include "base/settingsstore.h"
#include "base/ui/pageview.h"
#include "base/ui/scriptedprompt.h"
#include "html/ui/previewpanel.h"
#include "publish/isppresets.h"
#include "publish/serverstore.h"
#include "publish/ui/serverwizard.h"
#include "styles/stylefile.h"
#include "styles/ui/stylewizard.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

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

// Takes the style wizard to `page` as a user would: the start page; the
// details of the first style with a background picture (a new style when
// there are none); or the list page, ready to delete.
void goToWizardPage(TfrmStyleWiz &wizard, int page)
{
    const auto click = [&wizard](const char *name) {
        if (auto *button = wizard.findChild<QAbstractButton *>(QLatin1String(name)))
            button->click();
    };
    const QList<TStyleChunk> styles = wizard.wizardStyles();
    if (page == 0)
        return;
    if (page == 1 && styles.isEmpty()) {
        click("NextButt");
        return;
    }
    click(page == 1 ? "radModify" : "radDelete");
    click("NextButt");
    const auto withPicture = std::find_if(styles.begin(), styles.end(),
                                          [](const TStyleChunk &style) { return !style.Background.isEmpty(); });
    const int row = withPicture == styles.end() ? 0 : int(withPicture - styles.begin());
    if (auto *list = wizard.findChild<QListWidget *>(QStringLiteral("lstStyles")))
        list->setCurrentRow(row);
    if (page == 1)
        click("NextButt");
}

int screenshotStyleWizard(const QString &home, int page, const QString &file)
{
    InitAppFolder(home);
    TfrmStyleWiz wizard(LoadStyles(StylesFile()).Styles);
    wizard.show();
    goToWizardPage(wizard, page);
    // The preview is part of the picture only once it has painted.
    if (PageView *view = wizard.ctlHTML(); view && view->isVisible()) {
        view->waitForLoad(10000);
        view->waitForPaint(5000);
    }
    return SaveWindowPicture(wizard, file) ? 0 : 1;
}

// Takes the server wizard to `page` as a user meets its pages: the start
// page; in add mode the provider page, the details page and the advanced
// page (with example details typed in, which that page needs); the list page
// of the modify mode with the first server chosen.
void goToServerWizardPage(TfrmServerWizard &wizard, int page)
{
    const auto click = [&wizard](const char *name) {
        if (auto *button = wizard.findChild<QAbstractButton *>(QLatin1String(name)))
            button->click();
    };
    if (page == TfrmServerWizard::Tab1)
        return;
    if (page == TfrmServerWizard::Tab4) {
        click("RadioButton2");
        click("NextButt");
        if (auto *list = wizard.findChild<QListWidget *>(QStringLiteral("lstServers")); list && list->count() > 0)
            list->setCurrentRow(0);
        return;
    }
    click("NextButt");
    if (page == TfrmServerWizard::TabISP)
        return;
    click("NextButt");
    const std::pair<const char *, const char *> example[] = {
        {"txtName", "My Web Site"}, {"txtAddress", "ftp.example.com"}, {"txtLogin", "me"}};
    for (const auto &[name, text] : example) {
        if (auto *box = wizard.findChild<QLineEdit *>(QLatin1String(name)))
            box->setText(QString::fromLatin1(text));
    }
    if (page == TfrmServerWizard::Tab3)
        click("butAdvanced");
}

int screenshotServerWizard(const QString &home, int page, const QString &file)
{
    InitAppFolder(home);
    ServerList servers = LoadServerList(SettingsStore::shared());
    TfrmServerWizard wizard(servers, LoadISPList(), SettingsStore::shared());
    wizard.show();
    goToServerWizardPage(wizard, page);
    return SaveWindowPicture(wizard, file) ? 0 : 1;
}

}  // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    TerminationWatch::installSignalHandlers();
    chooseHeadlessPlatform(argc, argv);

    VelmoraApplication app(argc, argv);
    if (TerminationWatch::requested())
        return 0;
    QApplication::setApplicationName(ApplicationTitle);
    QApplication::setOrganizationName(QStringLiteral("Tarvish"));

    const StartOptions options = ParseStartOptions(QApplication::arguments());
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "velmora: %s\n%s", qPrintable(options.error), qPrintable(StartOptionsUsage()));
        return 2;
    }
    SettingsStore::setSharedPath(options.settings.isEmpty() ? SettingsStore::defaultPath() : options.settings);
    const QString home = DefaultAppFolder(options.home);
    TerminationWatch termination;
    // A screenshot run is unattended: a question it meets (say, the save
    // that the send stage asks for) is answered as if cancelled.
    std::unique_ptr<ScriptedPrompt> unattended;
    if (options.wantsScreenshot() || options.measurePreview)
        unattended = std::make_unique<ScriptedPrompt>();
    if (options.measurePreview && !QFileInfo::exists(options.document)) {
        std::fprintf(stderr, "velmora: no such document: %s\n", qPrintable(options.document));
        return 2;
    }

    if (!options.screenshotAbout.isEmpty()) {
        InitAppFolder(home);
        AboutWindow about;
        about.show();
        return SaveWindowPicture(about, options.screenshotAbout) ? 0 : 1;
    }
    if (!options.screenshotStyleWizard.isEmpty())
        return screenshotStyleWizard(home, options.screenshotPage, options.screenshotStyleWizard);
    if (!options.screenshotJoy.isEmpty()) {
        InitAppFolder(home);
        return RunJoyScreenshot(options.screenshotJoy);
    }
    if (!options.screenshotServerWizard.isEmpty())
        return screenshotServerWizard(home, options.screenshotPage, options.screenshotServerWizard);
    SplashWindow splash;
    if (!options.screenshotSplash.isEmpty()) {
        InitAppFolder(home);
        splash.showPictures();
        splash.show();
        return SaveWindowPicture(splash, options.screenshotSplash) ? 0 : 1;
    }
    if (!splash.windowIcon().isNull())
        QApplication::setWindowIcon(splash.windowIcon());

    std::unique_ptr<MainWindow> window;
    splash.start(home, [&] {
        window = std::make_unique<MainWindow>();
        window->setStartDocument(options.document);
        // Drawn before it shows, so that no empty frame stands behind the splash.
        ShowWithFirstFrame(*window);
        window->FormShow();
        // The page engine starts once the window has been left alone.
        window->prepareEngineWhenIdle();
    });
    if (TerminationWatch::requested() || !window)
        return 0;

    if (options.measureStartup) {
        std::printf("main window shown after %lld ms (splash wait %lld ms)\n",
                    static_cast<long long>(sinceStart.elapsed()), static_cast<long long>(splash.lastWaitMs()));
        return 0;
    }
    if (!options.screenshotUpload.isEmpty())
        return RunUploadScreenshot(*window, options.server, options.screenshotUpload, *unattended);
    if (!options.screenshot.isEmpty() && !options.server.isEmpty())
        return RunUnattendedSend(*window, options.server, options.screenshot, *unattended);
    if (options.measurePreview) {
        const long long ms = MeasureFirstPreview(*window);
        if (ms < 0) {
            std::fprintf(stderr, "velmora: the preview did not paint within half a minute\n");
            return 1;
        }
        std::printf("first preview painted %lld ms after the click\n", ms);
        return 0;
    }
    if (!options.screenshot.isEmpty()) {
        // The document (if any) is open and its switch done; the stage asked
        // for is entered the usual way, animations and all.
        if (options.screenshotStage >= 0)
            window->ShowRedPill(options.screenshotStage);
        // A rendered page is part of the picture only once it has painted.
        if (PageView *view = window->previewPanel()->ctlHTML(); view && view->isVisible())
            view->waitForPaint(5000);
        return SaveWindowPicture(*window, options.screenshot) ? 0 : 1;
    }
    return app.exec();
}
