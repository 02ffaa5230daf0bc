// The main window driven as a user drives it: toolbar clicks, the mascot's
// walk, the Sounds item, the texts, the What's-This menu and the About
// window's surprise.
#include "app/aboutwindow.h"
#include "app/helptopics.h"
#include "app/helpwindow.h"
#include "app/mainwindow.h"
#include "app/topicpopup.h"
#include "base/appfolders.h"
#include "base/pathhelpers.h"
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "base/ui/controltable.h"
#include "base/ui/imagebox.h"
#include "base/ui/soundplayer.h"
#include "documents/ui/choosepanel.h"
#include "html/ui/previewpanel.h"
#include "model/ui/buildpanel.h"
#include "publish/ui/sendpanel.h"
#include "support/standins/scriptedprompt.h"
#include "support/testsupport.h"

#include <memory>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

using namespace velmora;

// Registers Qt::MouseButton with the meta-type system, so toolbarClick_data can put it in a QTest
// column and QFETCH can read it back.
Q_DECLARE_METATYPE(Qt::MouseButton)

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // A fresh temporary home for every test. It is made first in init, before anything reads
    // settings, and reset last in cleanup.
    std::unique_ptr<test::TempHome> m_home;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<MainWindow> m_window;

    // Looks the toolbar image up by object name on every call rather than keeping a pointer.
    ImageBox *toolbar() const { return m_window->findChild<ImageBox *>(QStringLiteral("picToolbar")); }
    // Every click lands at y 40, so a test picks a stage by x alone. The toolbarClick rows show
    // that 140 picks build, 480 picks send and 481 picks nothing.
    void clickToolbar(int x, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(toolbar(), button, {}, QPoint(x, 40));
    }
    // Triggers the action only when its checked state differs from the one wanted, so asking for
    // the current state changes nothing. Triggering, unlike setChecked on its own, also runs what
    // the action is connected to, which soundsItemSilencesAtOnce shows writes PlaySounds.
    void setSounds(bool on)
    {
        QAction *sounds = m_window->findChild<QAction *>(QStringLiteral("Sounds"));
        if (sounds->isChecked() != on)
            sounds->trigger();
    }

private slots:
    void init()
    {
        m_home = std::make_unique<test::TempHome>();
        OpenAppSubKey(QString(), true);
        m_prompt = std::make_unique<ScriptedPrompt>();
        m_window = std::make_unique<MainWindow>();
        // A saved, unchanged page: the send stage needs no save question.
        m_window->document().setFileName(JoinPath(DocumentFolder(), QStringLiteral("Page.qmp")));
        m_window->show();
        // The toolbar clicks need a window that is mapped on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup()
    {
        m_window.reset();
        m_prompt.reset();
        m_home.reset();
    }

    void startsInTheChooseStage()
    {
        // Stage 0 is choose. The caption is string 5000, sounds default to Yes, and the external
        // preview item starts disabled.
        QCOMPARE(m_window->CurrentStage(), 0);
        QCOMPARE(m_window->windowTitle(), LoadStr(5000));
        QVERIFY(m_window->findChild<QWidget *>(QStringLiteral("pnlChoose"))->isVisible());
        QCOMPARE(ReadSetting(QStringLiteral("General"), QStringLiteral("PlaySounds")), QStringLiteral("Yes"));
        QVERIFY(!m_window->findChild<QAction *>(QStringLiteral("ExternalPreview1"))->isEnabled());
        // The mascot's and the flashing page's timers, and no others of the
        // window's own: the panels keep theirs.
        QCOMPARE(m_window->findChild<QTimer *>(QStringLiteral("timTopDog"))->interval(), 25);
        QCOMPARE(m_window->findChild<QTimer *>(QStringLiteral("timFlashPage"))->interval(), 500);
        // Collects only timers parented straight to the window; FindDirectChildrenOnly leaves out
        // the panels' timers. Sorting makes the comparison independent of creation order.
        QStringList ownTimers;
        for (const QTimer *timer : m_window->findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly))
            ownTimers << timer->objectName();
        ownTimers.sort();
        QCOMPARE(ownTimers, QStringList({QStringLiteral("timFlashPage"), QStringLiteral("timTopDog")}));
    }

    // The rows probe the toolbar's edges. 480 is the last x that still picks send and 481 picks
    // nothing. A right click, even at an x that a left click would act on, leaves stage 0.
    void toolbarClick_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("stage");
        QTest::newRow("x 480 is send") << 480 << Qt::LeftButton << 3;
        QTest::newRow("x 481 is nothing") << 481 << Qt::LeftButton << 0;
        QTest::newRow("right button never switches") << 300 << Qt::RightButton << 0;
        QTest::newRow("x 140 is build") << 140 << Qt::LeftButton << 1;
    }
    // A switch must emit stageChanged exactly once, and a click that picks nothing emits it never.
    // The mascot must end on the same stage, and StageChanging must be false once the click
    // returns, so the whole walk finishes inside the click.
    void toolbarClick()
    {
        QFETCH(int, x);
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, stage);
        QSignalSpy switched(m_window.get(), &MainWindow::stageChanged);
        clickToolbar(x, button);
        QCOMPARE(m_window->CurrentStage(), stage);
        // A row expecting stage 0 expects no signal, because the window already starts in stage 0.
        QCOMPARE(switched.size(), stage == 0 ? 0 : 1);
        QCOMPARE(m_window->MascotStage(), stage);
        QVERIFY(!m_window->StageChanging());
    }

    // The first click, at 150, goes to build and plays wavGlide. The second, at 200, picks build
    // again: stageChanged still fires once, but no mascot frame is drawn and no sound plays.
    void switchToTheStageShown()
    {
        setSounds(true);
        clickToolbar(150);
        QCOMPARE(m_window->CurrentStage(), 1);
        QCOMPARE(LastPlayedWave(), QStringLiteral("wavGlide"));

        // A marker sound. If wavClick1 is still the last wave played afterwards, the second click
        // played nothing.
        PlayWave(QStringLiteral("wavClick1"));
        QSignalSpy frames(m_window.get(), &MainWindow::mascotFrameDrawn);
        QSignalSpy switched(m_window.get(), &MainWindow::stageChanged);
        clickToolbar(200);
        QCOMPARE(switched.size(), 1);  // the whole sequence runs again
        QCOMPARE(frames.size(), 0);
        QCOMPARE(LastPlayedWave(), QStringLiteral("wavClick1"));
    }

    // Each row gives the stages shown in order and then, for the last switch only, the x at which
    // each mascot segment starts, the number of frames, and the left edge of the final frame.
    void walkAcrossSegments_data()
    {
        QTest::addColumn<QList<int>>("stages");
        QTest::addColumn<QList<int>>("segmentStarts");
        QTest::addColumn<int>("frameCount");
        QTest::addColumn<int>("lastLeft");
        QTest::newRow("choose to send") << QList<int>{3} << QList<int>{24, 156, 284} << 30 << 404;
        // Stage 4 is reached here through ShowRedPill; the toolbar rows reach no stage above 3.
        // From send, the walk back to build starts at 532.
        QTest::newRow("sent back to build") << QList<int>{3, 4, 1} << QList<int>{532, 408, 284} << 30 << 164;
    }
    void walkAcrossSegments()
    {
        QFETCH(QList<int>, stages);
        QFETCH(QList<int>, segmentStarts);
        QFETCH(int, frameCount);
        QFETCH(int, lastLeft);
        // Shows every stage except the last before the spies are attached, so only the final walk
        // is recorded.
        for (int i = 0; i + 1 < stages.size(); ++i)
            m_window->ShowRedPill(stages[i]);
        QSignalSpy segments(m_window.get(), &MainWindow::mascotSegmentStarted);
        QSignalSpy frames(m_window.get(), &MainWindow::mascotFrameDrawn);
        m_window->ShowRedPill(stages.last());
        QList<int> starts;
        // The first argument of each mascotSegmentStarted emission is the x at which that segment
        // starts.
        for (const QList<QVariant> &segment : segments)
            starts << segment.at(0).toInt();
        QCOMPARE(starts, segmentStarts);
        QCOMPARE(frames.size(), frameCount);
        // The last frame's argument is the mascot's resting left edge: 404 at send, 164 at build.
        QCOMPARE(frames.last().at(0).toInt(), lastLeft);
        QCOMPARE(m_window->MascotStage(), stages.last());
    }

    void clicksIgnoredWhileSwitching()
    {
        QSignalSpy switched(m_window.get(), &MainWindow::stageChanged);
        QSignalSpy frames(m_window.get(), &MainWindow::mascotFrameDrawn);
        // A second click at 150 fires 100 ms into the walk to send started by the click at 450.
        // For it to run at all, the walk must take longer than 100 ms and keep processing events.
        // It is expected to change nothing: stage 3, one signal, 30 frames.
        bool clickedDuringWalk = false;
        QTimer::singleShot(100, this, [&] {
            clickedDuringWalk = m_window->StageChanging();
            clickToolbar(150);
        });
        clickToolbar(450);
        QVERIFY(clickedDuringWalk);
        QCOMPARE(m_window->CurrentStage(), 3);
        QCOMPARE(switched.size(), 1);
        QCOMPARE(frames.size(), 30);
    }

    void soundsItemSilencesAtOnce()
    {
        // Switching Sounds off writes No at once, before any click, and the next switch stays
        // silent. Switching it back on writes Yes, and the following switch plays wavGlide again.
        setSounds(true);
        PlayWave(QStringLiteral("wavClick1"));
        setSounds(false);
        QCOMPARE(ReadSetting(QStringLiteral("General"), QStringLiteral("PlaySounds")), QStringLiteral("No"));
        clickToolbar(150);
        QCOMPARE(m_window->CurrentStage(), 1);
        QCOMPARE(LastPlayedWave(), QStringLiteral("wavClick1"));
        setSounds(true);
        QCOMPARE(ReadSetting(QStringLiteral("General"), QStringLiteral("PlaySounds")), QStringLiteral("Yes"));
        clickToolbar(300);
        QCOMPARE(LastPlayedWave(), QStringLiteral("wavGlide"));
    }

    void htmlEditGuardsTheWayBack()
    {
        m_window->ShowRedPill(2);
        // Sets the accepted-edit flag directly, so the panel counts as hand-edited without typing
        // or meeting the alert.
        m_window->previewPanel()->HTMLEditAccepted = true;
        // Question 102 comes as a warning. No keeps stage 2; the Yes queued after it lets the same
        // click reach build.
        m_prompt->answers.enqueue(PromptAnswer::No);
        clickToolbar(150);
        QCOMPARE(m_window->CurrentStage(), 2);
        QCOMPARE(m_prompt->questionTexts(), QStringList{LoadStr(102)});
        QCOMPARE(m_prompt->questions.first().kind, PromptKind::Warning);

        m_prompt->answers.enqueue(PromptAnswer::Yes);
        clickToolbar(150);
        QCOMPARE(m_window->CurrentStage(), 1);
    }

    // A click on the stage already shown changes nothing of the hand-edited
    // text, and asks nothing.
    void clickOnThePreviewShownKeepsTheEdits()
    {
        // Clicking at 350 picks the preview stage that is already shown, so nothing is regenerated
        // and nothing is asked.
        m_window->ShowRedPill(2);
        m_window->previewPanel()->memHTML()->setPlainText(QStringLiteral("<P>edited by hand</P>"));
        m_window->previewPanel()->HTMLEditAccepted = true;
        clickToolbar(350);
        QCOMPARE(m_window->CurrentStage(), 2);
        QCOMPARE(m_window->previewPanel()->memHTML()->toPlainText(), QStringLiteral("<P>edited by hand</P>"));
        QVERIFY(m_prompt->questionTexts().isEmpty());
    }

    void previewTextSurvivesTheSendStage()
    {
        // Going to send and back leaves the preview text as it was, while going to build empties
        // it.
        m_window->ShowRedPill(2);
        m_window->previewPanel()->memHTML()->setPlainText(QStringLiteral("<P>edited</P>"));
        m_window->ShowRedPill(3);
        m_window->ShowRedPill(2);
        QCOMPARE(m_window->previewPanel()->memHTML()->toPlainText(), QStringLiteral("<P>edited</P>"));
        m_window->ShowRedPill(1);
        QVERIFY(m_window->previewPanel()->memHTML()->toPlainText().isEmpty());
    }

    // The window and each panel with the table of its interface.
    QList<std::pair<QWidget *, const ControlTable *>> interfaceTables() const
    {
        // Pairs each root with its table. The window is a root too, since a table can name its
        // root, as the caption entry does.
        return {{m_window.get(), &MainWindow::controlTable()},
                {m_window->choosePanel(), &ChoosePanel::controlTable()},
                {m_window->previewPanel(), &PreviewPanel::controlTable()},
                {m_window->sendPanel(), &SendPanel::controlTable()}};
    }

    void everyTableNamesItsOwnControls()
    {
        // MissingControls lists the names in the table that cannot be found under the root; every
        // table must give an empty list.
        for (const auto &[root, table] : interfaceTables())
            QCOMPARE(MissingControls(*root, *table), QStringList());
    }

    void everyControlShowsItsText()
    {
        // For each table entry, finds the named control, reads the text from wherever the entry's
        // target says it is shown, and compares it with the string-table entry.
        int checked = 0;
        for (const auto &[root, table] : interfaceTables()) {
            for (const ControlText &entry : table->texts) {
                const QString name = QLatin1String(entry.control);
                // A name equal to the root's own object name stands for the root, because
                // findChild searches only descendants.
                QObject *target = name == root->objectName() ? root : root->findChild<QObject *>(name);
                QVERIFY2(target, entry.control);
                // Labels stand in line with their boxes: no leading blank.
                const QString expected
                    = qobject_cast<QLabel *>(target) ? LoadStr(entry.id).trimmed() : LoadStr(entry.id);
                QString shown;
                switch (entry.target) {
                case TextTarget::WindowCaption:
                    shown = qobject_cast<QWidget *>(target)->windowTitle();
                    break;
                case TextTarget::Hint:
                    shown = target->property("toolTip").toString();
                    break;
                // Tab titles belong to the QTabWidget named pagePreview, so the page widget's
                // index in it is looked up first.
                case TextTarget::TabTitle: {
                    auto *tabs = m_window->findChild<QTabWidget *>(QStringLiteral("pagePreview"));
                    shown = tabs->tabText(tabs->indexOf(qobject_cast<QWidget *>(target)));
                    break;
                }
                case TextTarget::Text:
                    // Menus keep their caption in title(); other widgets and actions keep it in
                    // the text property.
                    shown = qobject_cast<QMenu *>(target) ? qobject_cast<QMenu *>(target)->title()
                                                          : target->property("text").toString();
                    break;
                }
                // Guards against a missing string-table entry passing unnoticed because the
                // control also shows an empty text.
                QVERIFY2(!expected.isEmpty(), entry.control);
                QCOMPARE(shown, expected);
                ++checked;
            }
        }
        // At least 20 checks, so tables that came back empty cannot pass the loop without testing
        // anything. The Sounds action is compared with a literal, not with a string-table entry.
        QVERIFY(checked >= 20);
        QCOMPARE(m_window->findChild<QAction *>(QStringLiteral("Sounds"))->text(), QStringLiteral("Sounds"));
    }

    // Every What's-This topic and F1 number a control carries, in any
    // stage, has its help page (a brick's tag is its place, not a topic).
    void everyControlTopicHasAPage()
    {
        // Asks for each panel before the search, so any panel made on first request is among the
        // children searched.
        m_window->buildPanel();
        m_window->previewPanel();
        m_window->sendPanel();
        const QList<int> numbers = HelpTopicNumbers();
        for (const QWidget *control : m_window->findChildren<QWidget *>()) {
            const QVariant topic = control->property("Tag");
            // The Tag of velmora::TWebBlock widgets is skipped, because it holds the brick's
            // place, not a topic number.
            if (topic.isValid() && !control->inherits("velmora::TWebBlock"))
                QVERIFY2(numbers.contains(topic.toInt()), qPrintable(control->objectName()));
            const QVariant help = control->property("HelpContext");
            if (help.isValid())
                QVERIFY2(numbers.contains(help.toInt()), qPrintable(control->objectName()));
        }
    }

    // Each row gives a control, a stage in which it is shown, and the What's-This topic that its
    // right click should select.
    void rightClickOpensWhatsThis_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("stage");
        QTest::addColumn<int>("topic");
        QTest::newRow("exit picture") << "imgExit" << 0 << 87;
        QTest::newRow("logo box") << "chkLogo" << 3 << 104;
        QTest::newRow("flashing page") << "imgUpload" << 3 << 40;
        QTest::newRow("choose picture") << "imgFrontDog" << 0 << 71;
    }
    void rightClickOpensWhatsThis()
    {
        QFETCH(QString, control);
        QFETCH(int, stage);
        QFETCH(int, topic);
        m_window->ShowRedPill(stage);
        QWidget *widget = m_window->findChild<QWidget *>(control);
        QVERIFY(widget);
        QTest::mouseClick(widget, Qt::RightButton, {}, QPoint(5, 5));
        // The menu may appear only after the click returns, so the check polls.
        QTRY_VERIFY(m_window->whatsThisMenu()->isVisible());
        QCOMPARE(m_window->WhatsThisTopic(), topic);
        m_window->whatsThisMenu()->hide();
    }

    void stylesTopicOpensTheHelpWindow()
    {
        QWidget *exit = m_window->findChild<QWidget *>(QStringLiteral("imgExit"));
        // Pops the menu up for StylesHelpTopic directly. Its first action opens the help window,
        // which must then show page topic31.
        m_window->PopupAtTopic(exit, QPoint(2, 2), StylesHelpTopic);
        m_window->whatsThisMenu()->actions().first()->trigger();
        m_window->whatsThisMenu()->hide();
        QVERIFY(m_window->helpWindow());
        QCOMPARE(m_window->helpWindow()->currentPage(), QStringLiteral("topic31"));
        QVERIFY(m_window->helpWindow()->isVisible());
        m_window->helpWindow()->close();
    }

    void helpOpensOverTheWindowItExplains()
    {
        // Near the window's lower right corner: the pop-up opens where the
        // right click was, pushed back inside the window.
        m_window->move(40, 30);
        QWidget *exit = m_window->findChild<QWidget *>(QStringLiteral("imgExit"));
        // Two pixels in from the exit picture's lower right corner.
        const QPoint clicked(exit->width() - 2, exit->height() - 2);
        m_window->PopupAtTopic(exit, clicked, 87);
        QTRY_VERIFY(m_window->whatsThisMenu()->isVisible());
        m_window->whatsThisMenu()->actions().first()->trigger();
        m_window->whatsThisMenu()->hide();
        auto *popup = m_window->findChild<TopicPopup *>();
        QVERIFY(popup);
        QTRY_VERIFY(popup->isVisible());
        const QRect window = m_window->frameGeometry();
        const auto describe = [](const QRect &r) {
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        QVERIFY2(window.contains(popup->frameGeometry()),
                 qPrintable(describe(popup->frameGeometry()) + QStringLiteral(" in ") + describe(window)));
        // Limits how far up the pop-up may be pushed: its bottom must stay no higher than one
        // pop-up height above the click point.
        QVERIFY(popup->frameGeometry().bottom() >= exit->mapToGlobal(clicked).y() - popup->height());
        popup->close();

        // The help window opens over the middle of the main window.
        m_window->ShowHelpTopic(31);
        HelpWindow *help = m_window->helpWindow();
        QVERIFY(help->isVisible());
        // The window rectangle was taken before help opened, so only the help window's centre is
        // required to fall inside the main window's frame.
        QVERIFY2(window.contains(help->frameGeometry().center()),
                 qPrintable(QStringLiteral("%1,%2").arg(help->x()).arg(help->y())));
        help->close();
    }

    // The word is erfewojm. Case matters, letters typed after it still count, and the word cut
    // short does not.
    void aboutWord_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("surprise");
        QTest::newRow("capital M") << "erfewojM" << false;
        QTest::newRow("the word") << "erfewojm" << true;
        QTest::newRow("more after the word") << "erfewojmabc" << true;
        QTest::newRow("part of it") << "erfewoj" << false;
    }
    void aboutWord()
    {
        QFETCH(QString, typed);
        QFETCH(bool, surprise);
        setSounds(true);
        PlayWave(QStringLiteral("wavClick1"));
        // Lives on the stack, so it is destroyed when the test row ends.
        AboutWindow about(m_window.get());
        about.show();
        about.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &about);
        // No click first: the typing goes to the hidden edit.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtHehe"));
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QCOMPARE(about.surpriseShown(), surprise);
        auto *version = about.findChild<QLabel *>(QStringLiteral("lblVersion"));
        QCOMPARE(version->text(),
                 surprise ? QStringLiteral("You bloody beauty erfewojm!") : QStringLiteral("Version 1.11"));
        QCOMPARE(about.findChild<QWidget *>(QStringLiteral("imgVB"))->isVisible(), surprise);
        QCOMPARE(about.findChild<QWidget *>(QStringLiteral("imgAbout"))->isVisible(), !surprise);
        // The surprise plays wavMate; otherwise the marker wavClick1 stays the last wave played.
        QCOMPARE(LastPlayedWave(), surprise ? QStringLiteral("wavMate") : QStringLiteral("wavClick1"));
        if (surprise)
            QCOMPARE(version->x(), 0);

        // A click anywhere closes it.
        QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(10, 220));
        QVERIFY(!about.isVisible());
    }

    void closingAsksNothingYetAndCloses()
    {
        // With a saved, unchanged page, closing asks nothing and removes the preview copy
        // ~tmpprvw.html from HTMLFiles under the home.
        const QString preview = m_home->home() + QStringLiteral("/HTMLFiles/~tmpprvw.html");
        test::WriteTestFile(preview, "<HTML>");
        QVERIFY(m_window->close());
        QVERIFY(!QFile::exists(preview));
    }
};

// Supplies main(): it creates the application and runs each private slot as a test, with init
// before and cleanup after each one.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
