#include "app/programstart.h"

#include "app/firstframe.h"
#include "app/mainwindow.h"
#include "app/splashwindow.h"
#include "app/terminationwatch.h"
#include "base/appinfo.h"
#include "base/settingsstore.h"

#include <QApplication>

namespace velmora {

void PrepareApplication(const QString &settingsFile)
{
    QApplication::setApplicationName(ApplicationTitle);
    QApplication::setOrganizationName(QStringLiteral("Tarvish"));
    SettingsStore::setSharedPath(settingsFile.isEmpty() ? SettingsStore::defaultPath() : settingsFile);
}

std::unique_ptr<MainWindow> OpenMainWindowAfterSplash(SplashWindow &splash, const QString &home,
                                                      const QString &document)
{
    if (!splash.windowIcon().isNull())
        QApplication::setWindowIcon(splash.windowIcon());
    std::unique_ptr<MainWindow> window;
    splash.start(home, [&] {
        window = std::make_unique<MainWindow>();
        window->setStartDocument(document);
        // Drawn before it shows, so that no empty frame stands behind the splash.
        ShowWithFirstFrame(*window);
        window->FormShow();
        // The page engine starts once the window has been left alone.
        window->prepareEngineWhenIdle();
    });
    if (TerminationWatch::requested())
        return nullptr;
    return window;
}

}  // namespace velmora
