// The HTML change alert window, driven through its buttons.
#include "base/settingsstore.h"
#include "html/ui/htmlwarnwindow.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace velmora;

class TestHtmlWarnWindow : public QObject
{
    Q_OBJECT

private slots:
    void showsItsTexts();
    void answers_data();
    void answers();
    void escapeAnswersNo();
    void typingInFlightNeitherTicksNorAnswers();
};

// The window opens at a fixed 387x140 size with the box unticked and no answer recorded. The
// labels are matched only by their opening words.
void TestHtmlWarnWindow::showsItsTexts()
{
    HtmlWarnWindow window;
    QCOMPARE(window.size(), QSize(387, 140));
    QCOMPARE(window.windowTitle(), QStringLiteral("HTML Change Alert"));
    QVERIFY(window.findChild<QLabel *>(QStringLiteral("lbl1"))
                ->text()
                .startsWith(QLatin1String("If you make changes")));
    QVERIFY(window.findChild<QLabel *>(QStringLiteral("lbl2"))
                ->text()
                .startsWith(QLatin1String("Any changes you make")));
    QCOMPARE(window.butYes()->text(), QStringLiteral("&Yes"));
    QCOMPARE(window.butNo()->text(), QStringLiteral("&No"));
    QVERIFY(!window.chkHTML()->isChecked());
    QVERIFY(!window.answeredYes());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // When VELMORA_SCREENSHOTS names a folder, a picture of the exposed window is saved there as
    // htmlwarn.png. The wait above ensures the grab has drawn content.
    if (!qEnvironmentVariableIsEmpty("VELMORA_SCREENSHOTS"))
        window.grab().save(qEnvironmentVariable("VELMORA_SCREENSHOTS") + QStringLiteral("/htmlwarn.png"));
}

// stored is what General/ShowHTMLWarning reads afterwards. "ERROR" is the value read when nothing
// was written, and "No" appears exactly in the rows where the box was ticked, whichever button was
// pressed.
void TestHtmlWarnWindow::answers_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QString>("stored");
    QTest::newRow("yes") << true << false << "ERROR";
    QTest::newRow("no") << false << false << "ERROR";
    QTest::newRow("yes, not again") << true << true << "No";
    QTest::newRow("no, not again") << false << true << "No";
}

void TestHtmlWarnWindow::answers()
{
    QFETCH(bool, yes);
    QFETCH(bool, tick);
    QFETCH(QString, stored);
    // Each row gets its own temporary home and opens the settings key first, so the value read at
    // the end comes from this row's answer alone.
    test::TempHome home;
    OpenAppSubKey(QString(), true);
    HtmlWarnWindow window;
    window.show();
    // The click lands 6 pixels in from the left edge at mid-height, rather than at the widget
    // centre.
    if (tick)
        QTest::mouseClick(window.chkHTML(), Qt::LeftButton, {}, QPoint(6, window.chkHTML()->height() / 2));
    QCOMPARE(window.chkHTML()->isChecked(), tick);
    // Either button must hide the window and record whether Yes was chosen.
    QTest::mouseClick(yes ? window.butYes() : window.butNo(), Qt::LeftButton);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.answeredYes(), yes);
    QCOMPARE(ReadSetting(QStringLiteral("General"), QStringLiteral("ShowHTMLWarning")), stored);
}

void TestHtmlWarnWindow::escapeAnswersNo()
{
    test::TempHome home;
    OpenAppSubKey(QString(), true);
    HtmlWarnWindow window;
    window.show();
    window.chkHTML()->setChecked(true);
    // The wait outlasts KeysSettleMs by 100 ms, so the Escape arrives after the settling period,
    // not while the window is still opening.
    QTest::qWait(HtmlWarnWindow::KeysSettleMs + 100);
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QVERIFY(!window.answeredYes());
    // Only an answer stores the choice.
    QCOMPARE(ReadSetting(QStringLiteral("General"), QStringLiteral("ShowHTMLWarning")),
             QStringLiteral("ERROR"));
}

// Keys typed for the HTML text that arrive as the window opens (a blank, a
// letter, Enter) change nothing: the box stays unticked and nothing is
// answered. Keys pressed once it has shown work: Space presses Yes, which
// has the keyboard.
void TestHtmlWarnWindow::typingInFlightNeitherTicksNorAnswers()
{
    test::TempHome home;
    OpenAppSubKey(QString(), true);
    HtmlWarnWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget(), window.butYes());
    // The casts give the initializer list one element type, so the same three keys go first to the
    // box and then to Yes. All of them arrive before KeysSettleMs has passed.
    for (QWidget *target :
         {static_cast<QWidget *>(window.chkHTML()), static_cast<QWidget *>(window.butYes())}) {
        QTest::keyClick(target, Qt::Key_Space);
        QTest::keyClick(target, Qt::Key_B);
        QTest::keyClick(target, Qt::Key_Return);
    }
    QVERIFY(window.isVisible());
    QVERIFY(!window.chkHTML()->isChecked());

    // After the settling period, the same Space sent to Yes is acted on. Because the box stayed
    // unticked, answering Yes still leaves the setting unwritten.
    QTest::qWait(HtmlWarnWindow::KeysSettleMs + 100);
    QTest::keyClick(window.butYes(), Qt::Key_Space);
    QVERIFY(!window.isVisible());
    QVERIFY(window.answeredYes());
    QCOMPARE(ReadSetting(QStringLiteral("General"), QStringLiteral("ShowHTMLWarning")),
             QStringLiteral("ERROR"));
}

QTEST_MAIN(TestHtmlWarnWindow)
#include "tst_htmlwarnwindow.moc"
