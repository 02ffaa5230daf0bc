// The stage machine's rules as data: the toolbar click, the pills, the
// mascot's walk, the professional editor's window and the help topics.
#include "app/helptopics.h"
#include "app/mainwindow.h"
#include "app/mascotwalk.h"
#include "app/proeditorwindow.h"
#include "app/stagetable.h"
#include "base/ui/controltable.h"
#include "documents/ui/choosepanel.h"
#include "html/ui/previewpanel.h"
#include "publish/ui/sendpanel.h"

#include <QFileInfo>
#include <QtTest>

using namespace velmora;

// Exercises the stage rules as plain functions and static tables, so no window is shown; each
// _data method feeds rows to the test method of the same name.
class TestStageRules : public QObject
{
    Q_OBJECT

private slots:
    // The rows pin the edges of the clickable bands: choose covers x 0 to 139, build starts at
    // 140, send ends at 480, and everything from 481 on maps to -1, as does anything left of 0.
    void toolbarStage_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("stage");
        QTest::newRow("left edge") << 0 << 0;
        QTest::newRow("end of choose") << 139 << 0;
        QTest::newRow("start of build") << 140 << 1;
        QTest::newRow("preview") << 300 << 2;
        QTest::newRow("send") << 420 << 3;
        QTest::newRow("last send pixel") << 480 << 3;
        // 481 is also where the sent pill starts (see pills), so that pill lies wholly outside the
        // click bands.
        QTest::newRow("past the send button") << 481 << -1;
        QTest::newRow("sent pill is not clickable") << 560 << -1;
        QTest::newRow("dragged off to the left") << -5 << -1;
    }
    void toolbarStage()
    {
        QFETCH(int, x);
        QFETCH(int, stage);
        QCOMPARE(ToolbarStageAt(x), stage);
    }

    void pills()
    {
        // The pill's drawn geometry differs from the click band: the build pill starts at 103,
        // while clicks only pick build from 140.
        const StagePill build = PillForStage(1, false);
        QCOMPARE(build.bitmap, QStringLiteral("Toolbutt2"));
        QCOMPARE(build.width, 170);
        QCOMPARE(build.left, 103);
        // With the flag set, stage 3's pill takes the QM4 bitmap while stage 0's keeps its plain
        // name.
        QCOMPARE(PillForStage(0, true).bitmap, QStringLiteral("Toolbutt1"));
        QCOMPARE(PillForStage(3, true).bitmap, QStringLiteral("QM4Toolbutt4"));
        QCOMPARE(PillForStage(4, false).left, 481);
        QCOMPARE(PillForStage(4, false).width, 140);
        // A stage past the last one, here 5, gives a pill with no bitmap.
        QVERIFY(PillForStage(5, false).bitmap.isEmpty());
        QCOMPARE(ToolbarBitmap(true), QStringLiteral("QM4Toolbar"));
    }

    // Each row lists where the segments start and end, one segment per stage crossed; a segment
    // starts at its stage's own position rather than where the last one stopped, e.g. 154 and then
    // 156 going right.
    void walkPlan_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("starts");
        QTest::addColumn<QList<int>>("ends");
        QTest::newRow("same stage") << 2 << 2 << QList<int>{} << QList<int>{};
        QTest::newRow("choose to send") << 0 << 3 << QList<int>{24, 156, 284} << QList<int>{154, 276, 404};
        QTest::newRow("send to sent") << 3 << 4 << QList<int>{408} << QList<int>{528};
        // Walking left, the ends lie below the starts, so step is negative: going from 532 down to
        // 412 means FramesPerSegment times step is -120.
        QTest::newRow("sent to build") << 4 << 1 << QList<int>{532, 408, 284} << QList<int>{412, 288, 164};
        QTest::newRow("build to choose") << 1 << 0 << QList<int>{156} << QList<int>{26};
    }
    void walkPlan()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, starts);
        QFETCH(QList<int>, ends);
        const QList<WalkSegment> plan = WalkPlan(from, to);
        QList<int> planStarts, planEnds;
        for (const WalkSegment &segment : plan) {
            planStarts << segment.startLeft;
            // The end is not stored in the segment but derived as start plus FramesPerSegment
            // steps; for the same stage the plan is empty and this loop, facing check included,
            // never runs.
            planEnds << segment.startLeft + FramesPerSegment * segment.step;
            QCOMPARE(segment.facingRight, to > from);
        }
        QCOMPARE(planStarts, starts);
        QCOMPARE(planEnds, ends);
    }

    // A match needs the class TfrmMain, which may follow other text, and a title that begins,
    // after leading spaces, with one of the editor names in these rows, case counting; the
    // program's own title fails.
    void proEditorWindow_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("matches");
        QTest::newRow("editor") << "TfrmMain"
                                << "Quomar Professional 4" << true;
        QTest::newRow("short title") << "TfrmMain"
                                     << "Quomar4 - index.html" << true;
        QTest::newRow("class inside WM_CLASS") << "qm4 TfrmMain"
                                               << "  Quomar Professional" << true;
        QTest::newRow("our own window") << "TfrmMain"
                                        << "Quomar Velmora" << false;
        QTest::newRow("other class") << "TfrmOther"
                                     << "Quomar Professional 4" << false;
        QTest::newRow("case counts") << "TfrmMain"
                                     << "quomar professional 4" << false;
        QTest::newRow("title in the middle") << "TfrmMain"
                                             << "About Quomar4" << false;
    }
    void proEditorWindow()
    {
        QFETCH(QString, className);
        QFETCH(QString, title);
        QFETCH(bool, matches);
        QCOMPARE(IsProEditorWindow(className, title), matches);
    }

    void brickTopics()
    {
        // Tags 1 to 111 in steps of 22 map to topics 12 to 17 in order; any other tag, such as 2,
        // gives 0.
        const QList<int> tags = {1, 23, 45, 67, 89, 111};
        for (int i = 0; i < tags.size(); ++i)
            QCOMPARE(BrickTopic(tags[i]), 12 + i);
        QCOMPARE(BrickTopic(2), 0);
    }

    // Every topic a control or window can ask for has a page shipped with
    // the program, and the contents page links to each of them.
    void everyTopicHasAPage()
    {
        const QList<int> numbers = HelpTopicNumbers();
        const QSet<int> asked(numbers.begin(), numbers.end());
        // Both kinds of table entry are checked, per-control topics and help numbers, and a
        // failure names the control.
        for (const ControlTable *table : {&MainWindow::controlTable(), &ChoosePanel::controlTable(),
                                          &PreviewPanel::controlTable(), &SendPanel::controlTable()}) {
            for (const ControlTopic &entry : table->topics)
                QVERIFY2(asked.contains(entry.topic), entry.control);
            for (const ControlHelp &entry : table->helpNumbers)
                QVERIFY2(asked.contains(entry.number), entry.control);
        }
        // The contents page is read as raw bytes from the Qt resource, so each page name is
        // searched for as Latin-1 bytes.
        QFile contents(QStringLiteral(":/seed/Help/index.html"));
        QVERIFY(contents.open(QIODevice::ReadOnly));
        const QByteArray index = contents.readAll();
        for (int topic : asked) {
            const QString page = QStringLiteral("topic%1.html").arg(topic);
            QVERIFY2(QFileInfo::exists(QStringLiteral(":/seed/Help/") + page), qPrintable(page));
            QVERIFY2(index.contains(page.toLatin1()), qPrintable(page));
        }
    }
};

// Only static tables and pure functions are used, so a core application without widgets is enough.
QTEST_GUILESS_MAIN(TestStageRules)
#include "tst_stagerules.moc"
