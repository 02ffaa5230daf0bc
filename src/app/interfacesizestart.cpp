#include "app/interfacesizestart.h"

#include "base/interfacescale.h"
#include "base/preferences.h"
#include "base/settingsstore.h"

#include <cstring>
#include <optional>
#include <QGuiApplication>
#include <QScreen>
#include <vector>

namespace velmora {

namespace {

const char ScaleVariable[] = "QT_SCALE_FACTOR";

// QT_SCALE_FACTOR as it was before the start asked for its own.
std::optional<QByteArray> userScaleRequest;
bool scaleRequested = false;

// The primary screen's available height, in its logical pixels, as a short
// application object sees it; 0 without a screen.
int MeasureScreenHeight(int argc, char **argv)
{
    // The object takes the platform options it knows out of the arguments:
    // it gets a copy, and the real application object the originals.
    std::vector<char *> copy(argv, argv + argc);
    copy.push_back(nullptr);
    int count = argc;
    const QGuiApplication probe(count, copy.data());
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().height() : 0;
}

}  // namespace

QString SettingsFileArgument(int argc, char **argv)
{
    QString file;
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--settings") == 0 && i + 1 < argc)
            file = QString::fromLocal8Bit(argv[++i]);
        else if (std::strncmp(argv[i], "--settings=", 11) == 0)
            file = QString::fromLocal8Bit(argv[i] + 11);
    }
    return file;
}

InterfaceSizeStart ApplyInterfaceSize(int argc, char **argv, const QString &settingsFile,
                                      int photographedSize)
{
    InterfaceSizeStart start;
    SettingsStore store(settingsFile.isEmpty() ? SettingsStore::defaultPath() : settingsFile);
    Preferences preferences = ReadPreferences(store);
    if (preferences.InterfaceSize == 0) {
        start.screenHeight = MeasureScreenHeight(argc, argv);
        preferences.InterfaceSize = FittingInterfaceSize(start.screenHeight);
        start.chosenNow = true;
        // Only the size is new: the other preferences go back as they were.
        // The settings file is made here, as the start would make it anyway.
        store.openAppSubKey(QString(), true);
        WritePreferences(store, preferences);
    }
    start.size = InterfaceSizes().contains(photographedSize) ? photographedSize : preferences.InterfaceSize;

    bool isNumber = false;
    const double existing = qEnvironmentVariable(ScaleVariable).toDouble(&isNumber);
    userScaleRequest.reset();
    if (qEnvironmentVariableIsSet(ScaleVariable))
        userScaleRequest = qgetenv(ScaleVariable);
    start.factor = InterfaceScaleFactor(start.size, isNumber ? existing : 1.0);
    // Fractional factors (125 %, 175 %) are drawn as they are, not rounded.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    qputenv(ScaleVariable, QByteArray::number(start.factor, 'g', 6));
    scaleRequested = true;
    return start;
}

void ForgetInterfaceSizeRequest()
{
    if (!scaleRequested)
        return;
    if (userScaleRequest)
        qputenv(ScaleVariable, *userScaleRequest);
    else
        qunsetenv(ScaleVariable);
    scaleRequested = false;
}

}  // namespace velmora
