// Whether the window stays live while a large photo comes in: the Image
// panel's browse button picks a 4000 x 3000 phone photo (orientation 6,
// GPS tags), and a timer that should tick every millisecond measures the
// longest pause of the window's thread until the picture is in the block.
// Also printed: how long the click itself holds the window, and how long
// until the picture is in. Medians of several runs.
// Usage: bench_ui_pictureimport [RUNS]
#include "base/appfolders.h"
#include "base/settingsstore.h"
#include "model/pagedocument.h"
#include "model/ui/buildcanvas.h"
#include "model/ui/buildpanel.h"
#include "support/picturefixtures.h"
#include "support/standins/scriptedprompt.h"

#include <algorithm>
#include <cstdio>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <vector>

using namespace velmora;

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;

    QTemporaryDir dir;
    InitAppFolder(dir.filePath(QStringLiteral("home")));
    SettingsStore::setSharedPath(dir.filePath(QStringLiteral("settings.ini")));
    const QString photo = dir.filePath(QStringLiteral("IMG_0042.JPG"));
    QFile file(photo);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(test::PhoneTagged(test::EncodedPicture(test::PhotoPicture(QSize(4000, 3000)), "jpeg"), 6));
    file.close();

    PageDocument page;
    BuildPanel panel(page);
    panel.show();
    if (!QTest::qWaitForWindowExposed(&panel))
        return 1;
    ScriptedPrompt prompt;
    auto *browse = panel.findChild<QWidget *>(QStringLiteral("spdImgFile"));

    std::vector<double> clicks, pauses, totals;
    for (int run = 0; run < runs; ++run) {
        PageDocument::Blocks blocks;
        blocks.push_back(NewChunk(bkImage));
        page.replacePage(std::move(blocks), QStringLiteral("Page"));
        panel.canvas().HighLightBlock(0);
        QTest::qWait(50);

        QElapsedTimer clock;
        QElapsedTimer sinceTick;
        double longestPause = 0;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestPause = std::max(longestPause, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        prompt.openFiles.enqueue(photo);
        clock.start();
        sinceTick.start();
        ticker.start();
        QTest::mouseClick(browse, Qt::LeftButton);
        clicks.push_back(clock.nsecsElapsed() / 1e6);
        while (page.isPreparing(page.block(0)) && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        totals.push_back(clock.nsecsElapsed() / 1e6);
        ticker.stop();
        pauses.push_back(longestPause);
        if (page.block(0)->Image()->Width != QLatin1String("1200"))
            std::printf("run %d: the picture did not come in (%s)\n", run,
                        qPrintable(page.block(0)->Image()->Width));
    }
    std::printf("%d runs, medians: click holds the window %.1f ms; longest pause of the window %.1f ms "
                "(goal: at most 100); picture in the block after %.0f ms\n",
                runs, median(clicks), median(pauses), median(totals));
    return 0;
}
