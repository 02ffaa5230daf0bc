// How long the preview stage takes to show a page: from the click on the
// preview stage in the toolbar to the page loaded with its pictures, for
// pages of 10 and of 200 blocks (a third of them pictures). The first
// preview also starts the browser engine and is reported on its own; the
// rest is the median of five. Also: how long the main window takes to make
// (the engine is not started then) and how long making the first page view
// costs.
#include "app/mainwindow.h"
#include "base/appfolders.h"
#include "base/pathhelpers.h"
#include "base/settingsstore.h"
#include "base/ui/imagebox.h"
#include "base/ui/pageview.h"
#include "html/ui/previewpanel.h"
#include "model/pagedocument.h"
#include "styles/stylefile.h"

#include <algorithm>
#include <cstdio>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;

namespace {

void fillPage(PageDocument &document, int blocks)
{
    PageDocument::Blocks page;
    for (int i = 0; i < blocks; ++i) {
        std::unique_ptr<TWebChunk> chunk;
        switch (i % 3) {
        case 0:
            chunk = NewChunk(bkHeading);
            chunk->Heading()->Size = QStringLiteral("2 (Large)");
            chunk->Heading()->Text = QStringLiteral("Section %1").arg(i);
            break;
        case 1:
            chunk = NewChunk(bkPara);
            chunk->Para()->Text
                = QStringLiteral("Paragraph %1 tells a little about it.\r\nAnd a second line.").arg(i);
            break;
        default:
            chunk = NewChunk(bkImage);
            chunk->Image()->FileName = QStringLiteral("graphics\\picture%1.png").arg(i % 20);
            break;
        }
        page.push_back(std::move(chunk));
    }
    document.replacePage(std::move(page), document.title());
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds from the click on the preview stage to the page loaded.
double clickToLoaded(MainWindow &window)
{
    window.ShowRedPill(1);
    auto *toolbar = window.findChild<ImageBox *>(QStringLiteral("picToolbar"));
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(toolbar, Qt::LeftButton, {}, QPoint(300, 40));
    PageView *view = window.previewPanel()->ctlHTML();
    if (!view || !view->waitForLoad(30000))
        return -1;
    return clock.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    InitAppFolder(home);
    SettingsStore::setSharedPath(dir.filePath(QStringLiteral("settings.ini")));
    OpenAppSubKey(QString(), true);
    // Sounds off, so the walk is the only animation.
    WriteSetting(QStringLiteral("General"), QStringLiteral("PlaySounds"), QStringLiteral("No"));
    for (int i = 0; i < 20; ++i) {
        QImage picture(320, 200, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(i * 18, 200, 220));
        picture.save(JoinPath(GraphicsFolder(), QStringLiteral("picture%1.png").arg(i)));
    }

    QElapsedTimer clock;
    clock.start();
    MainWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    std::printf("main window made and shown: %.0f ms, page views made: %lld\n", clock.nsecsElapsed() / 1e6,
                static_cast<long long>(window.findChildren<PageView *>().size()));

    for (const int blocks : {10, 200}) {
        fillPage(window.document(), blocks);
        std::vector<double> times;
        const bool first = window.previewPanel()->ctlHTML() == nullptr;
        if (first)
            std::printf("first preview (starts the engine), %d blocks: %.0f ms\n", blocks,
                        clickToLoaded(window));
        for (int run = 0; run < 5; ++run)
            times.push_back(clickToLoaded(window));
        std::printf("click on preview to page loaded, %3d blocks: median %.0f ms (of 5: %.0f..%.0f)\n",
                    blocks, median(times), *std::min_element(times.begin(), times.end()),
                    *std::max_element(times.begin(), times.end()));
    }

    // The same without the mascot's walk: the stage's own work.
    for (const int blocks : {10, 200}) {
        fillPage(window.document(), blocks);
        std::vector<double> times;
        for (int run = 0; run < 5; ++run) {
            window.ShowRedPill(1);
            QElapsedTimer stage;
            stage.start();
            window.ChangeState(2);
            window.previewPanel()->ctlHTML()->waitForLoad(30000);
            times.push_back(stage.nsecsElapsed() / 1e6);
        }
        std::printf("preview stage switch (no walk) to page loaded, %3d blocks: median %.0f ms\n", blocks,
                    median(times));
    }
    return 0;
}
