// The interface size as the start puts it in force, before any application
// object exists (so this test makes its own): the first start chooses the
// size for the screen and stores it; a stored size is the factor Qt draws
// the whole program at; and at every size the toolbar's art is rendered
// finer, its stage names lie in the zones a click on them chooses, and the
// mascot walks its usual path.
#include "app/interfacesizestart.h"
#include "app/mainwindow.h"
#include "app/stagetable.h"
#include "base/artwork.h"
#include "base/preferences.h"
#include "base/settingsstore.h"
#include "base/toolbarzones.h"
#include "base/ui/imagebox.h"
#include "support/standins/scriptedprompt.h"
#include "support/testsupport.h"

#include <memory>
#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;

namespace {

// The arguments of a program started on the offscreen platform with one
// screen `height` pixels high.
class OffscreenArguments
{
public:
    OffscreenArguments(const QTemporaryDir &dir, int height)
    {
        const QString config = dir.filePath(QStringLiteral("screen.json"));
        test::WriteTestFile(config, QStringLiteral(R"({"screens": [{"name": "Screen", "x": 0, "y": 0,
            "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                                        .arg(height * 16 / 9)
                                        .arg(height)
                                        .toUtf8());
        m_texts = {"tst_interfacesize", "-platform", "offscreen:configfile=" + config.toLocal8Bit()};
        for (QByteArray &text : m_texts)
            m_pointers.push_back(text.data());
        m_pointers.push_back(nullptr);
        m_count = int(m_texts.size());
    }
    int &count() { return m_count; }
    char **values() { return m_pointers.data(); }

private:
    QList<QByteArray> m_texts;
    std::vector<char *> m_pointers;
    int m_count = 0;
};

}  // namespace

class TestInterfaceSize : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        ForgetInterfaceSizeRequest();
        qunsetenv("QT_SCALE_FACTOR");
    }

    void firstStartChoosesForTheScreen_data()
    {
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<int>("size");
        QTest::newRow("800 lines") << 800 << 100;
        QTest::newRow("1080 lines") << 1080 << 150;
        QTest::newRow("1440 lines") << 1440 << 200;
    }
    void firstStartChoosesForTheScreen()
    {
        QFETCH(int, screenHeight);
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("settings.ini"));
        OffscreenArguments arguments(dir, screenHeight);
        const InterfaceSizeStart start = ApplyInterfaceSize(arguments.count(), arguments.values(), settings);
        QVERIFY(start.chosenNow);
        QCOMPARE(start.screenHeight, screenHeight);
        QCOMPARE(start.size, size);
        QCOMPARE(qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(), size / 100.0);
        // Stored: the next start measures nothing.
        SettingsStore store(settings);
        QCOMPARE(ReadPreferences(store).InterfaceSize, size);
        ForgetInterfaceSizeRequest();
        const InterfaceSizeStart next = ApplyInterfaceSize(arguments.count(), arguments.values(), settings);
        QVERIFY(!next.chosenNow);
        QCOMPARE(next.size, size);
    }

    // A size photographed is drawn for one run and not stored; a factor the
    // user asked Qt for is kept under it, and given back afterwards.
    void photographedSizeOverTheUsersFactor()
    {
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("settings.ini"));
        SettingsStore store(settings);
        store.openAppSubKey(QString(), true);
        QVERIFY(WritePreferences(store, {.InterfaceSize = 125}));
        qputenv("QT_SCALE_FACTOR", "2");
        OffscreenArguments arguments(dir, 800);
        const InterfaceSizeStart start
            = ApplyInterfaceSize(arguments.count(), arguments.values(), settings, 150);
        QCOMPARE(start.size, 150);
        QCOMPARE(start.factor, 3.0);
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("3"));
        QCOMPARE(ReadPreferences(store).InterfaceSize, 125);
        ForgetInterfaceSizeRequest();
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
    }

    // The zone test at each size, on the program's own window.
    void wholeProgramAtEachSize_data()
    {
        QTest::addColumn<int>("size");
        for (const int size : InterfaceSizes())
            QTest::newRow(qPrintable(QStringLiteral("%1 %").arg(size))) << size;
    }
    void wholeProgramAtEachSize()
    {
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("settings.ini"));
        {
            SettingsStore store(settings);
            store.openAppSubKey(QString(), true);
            QVERIFY(WritePreferences(store, {.InterfaceSize = size}));
        }
        OffscreenArguments arguments(dir, 2160);
        ApplyInterfaceSize(arguments.count(), arguments.values(), settings);
        QApplication app(arguments.count(), arguments.values());
        ForgetInterfaceSizeRequest();
        QVERIFY(qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"));
        const qreal ratio = size / 100.0;
        QCOMPARE(app.devicePixelRatio(), ratio);

        test::TempHome home;
        OpenAppSubKey(QString(), true);
        ScriptedPrompt prompt;
        MainWindow window;
        window.document().setFileName(home.path(QStringLiteral("Page.qmp")));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The window keeps its size in logical pixels; its pictures are drawn
        // from their sources as fine as the screen shows them.
        QCOMPARE(window.centralWidget()->size(), QSize(631, 433));
        auto *toolbar = window.findChild<ImageBox *>(QStringLiteral("picToolbar"));
        const QImage picture = toolbar->picture();
        QCOMPARE(picture.devicePixelRatio(), ratio);
        QCOMPARE(picture.deviceIndependentSize().toSize(), ResourceBitmapSize(ToolbarBitmap(false)));

        QSignalSpy frames(&window, &MainWindow::mascotFrameDrawn);
        for (const int stage : {StageSend, StagePreview, StageBuild, StageChoose}) {
            const QRect ink = ToolbarLabelInk(ToolbarBitmap(false), stage, nullptr, ratio);
            QVERIFY(ToolbarZoneOf(stage).contains(ink.left()) && ToolbarZoneOf(stage).contains(ink.right()));
            // The page engine does not start twice in one process: the
            // preview's name is checked against its zone, not clicked.
            if (stage == StagePreview) {
                QCOMPARE(ToolbarStageAt(ink.center().x()), stage);
                continue;
            }
            QTest::mouseClick(toolbar, Qt::LeftButton, {}, ink.center());
            QCOMPARE(window.CurrentStage(), stage);
        }
        // Out to the send stage and back: 30 frames each way, the last one at
        // the usual place.
        QCOMPARE(frames.size(), 60);
        QCOMPARE(frames.at(29).first().toInt(), 404);
        QCOMPARE(frames.last().first().toInt(), 26);
        window.document().setModified(false);
    }
};

QTEST_APPLESS_MAIN(TestInterfaceSize)
#include "tst_interfacesize.moc"
