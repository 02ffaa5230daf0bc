// velmora-shots' command line: which window is photographed or what is
// measured, and the combinations that make no sense.
#include "shotoptions.h"

#include <QtTest>

using namespace velmora;

// Each call gets a full argument list with the program's name first, and an empty error means the
// line was accepted.
class TestShotOptions : public QObject
{
    Q_OBJECT

private slots:
    void shotOptions()
    {
        // Options that take values, and one plain argument, which becomes the document.
        ShotOptions options
            = ParseShotOptions({"velmora", "--home", "/h", "--settings", "/s.ini", "page.qmp"});
        QVERIFY(options.error.isEmpty());
        QCOMPARE(options.home, QStringLiteral("/h"));
        QCOMPARE(options.settings, QStringLiteral("/s.ini"));
        QCOMPARE(options.document, QStringLiteral("page.qmp"));

        // --stage goes with --screenshot and is read as a number.
        options = ParseShotOptions({"velmora", "--screenshot", "out.png", "--stage", "2"});
        QVERIFY(options.error.isEmpty());
        QCOMPARE(options.screenshot, QStringLiteral("out.png"));
        QCOMPARE(options.screenshotStage, 2);

        // The style wizard's --page sets screenshotPage, and a wizard picture counts as wanting a
        // screenshot.
        options = ParseShotOptions({"velmora", "--screenshot-style-wizard", "wiz.png", "--page", "2"});
        QVERIFY(options.error.isEmpty());
        QCOMPARE(options.screenshotStyleWizard, QStringLiteral("wiz.png"));
        QCOMPARE(options.screenshotPage, 2);
        QVERIFY(options.wantsScreenshot());
        // Without --page the page is 0. Page 3 is refused for the style wizard, and --page is
        // refused beside a plain --screenshot.
        QCOMPARE(ParseShotOptions({"velmora", "--screenshot-style-wizard", "wiz.png"}).screenshotPage, 0);
        QVERIFY(!ParseShotOptions({"velmora", "--screenshot-style-wizard", "w.png", "--page", "3"})
                     .error.isEmpty());
        QVERIFY(!ParseShotOptions({"velmora", "--screenshot", "a.png", "--page", "1"}).error.isEmpty());
        // The server wizard takes page 4 but refuses page 5.
        options = ParseShotOptions({"velmora", "--screenshot-server-wizard", "srv.png", "--page", "4"});
        QVERIFY(options.error.isEmpty());
        QCOMPARE(options.screenshotServerWizard, QStringLiteral("srv.png"));
        QCOMPARE(options.screenshotPage, 4);
        QVERIFY(options.wantsScreenshot());
        QVERIFY(!ParseShotOptions({"velmora", "--screenshot-server-wizard", "s.png", "--page", "5"})
                     .error.isEmpty());

        // An upload needs a server, a document, and a picture to end in.
        options = ParseShotOptions(
            {"velmora", "--screenshot", "s4.png", "--stage", "4", "--server", "Club", "p.qmp"});
        // Stage 4 with --server is accepted, while stage 3 with a server is refused further down.
        QVERIFY(options.error.isEmpty());
        QCOMPARE(options.server, QStringLiteral("Club"));
        // Options may follow the document: here --server comes after p.qmp.
        options = ParseShotOptions({"velmora", "--screenshot-upload", "up.png", "p.qmp", "--server", "Club"});
        QVERIFY(options.error.isEmpty());
        QCOMPARE(options.screenshotUpload, QStringLiteral("up.png"));
        QVERIFY(options.wantsScreenshot());
        // --screenshot-joy alone is enough to want a screenshot.
        QVERIFY(ParseShotOptions({"velmora", "--screenshot-joy", "joy.png"}).wantsScreenshot());
        // A server with no screenshot at all is refused.
        QVERIFY(!ParseShotOptions({"velmora", "--server", "Club", "p.qmp"}).error.isEmpty());
        QVERIFY(!ParseShotOptions(
                     {"velmora", "--screenshot", "a.png", "--stage", "3", "--server", "Club", "p.qmp"})
                     .error.isEmpty());
        // An upload picture that lacks the server or the document is refused.
        QVERIFY(!ParseShotOptions({"velmora", "--screenshot-upload", "up.png", "p.qmp"}).error.isEmpty());
        QVERIFY(!ParseShotOptions({"velmora", "--screenshot-upload", "up.png", "--server", "Club"})
                     .error.isEmpty());

        // Any picture at an interface size; the phone only beside the preview.
        options = ParseShotOptions(
            {"velmora", "--screenshot", "p.png", "--stage", "2", "--phone", "--scale", "175"});
        // --phone is accepted at stage 2, and --scale takes 175.
        QVERIFY(options.error.isEmpty());
        QVERIFY(options.phone);
        QCOMPARE(options.scale, 175);
        QCOMPARE(ParseShotOptions({"velmora", "--screenshot-preferences", "pr.png"}).screenshotPreferences,
                 QStringLiteral("pr.png"));
        // Scale 130 is refused, as is --scale with no value and --phone at stage 1.
        QVERIFY(!ParseShotOptions({"velmora", "--screenshot", "a.png", "--scale", "130"}).error.isEmpty());
        QVERIFY(!ParseShotOptions({"velmora", "--screenshot", "a.png", "--scale"}).error.isEmpty());
        QVERIFY(!ParseShotOptions({"velmora", "--screenshot", "a.png", "--stage", "1", "--phone"})
                     .error.isEmpty());

        // Each of these is refused: an option missing its value, stage 7, --stage without a
        // screenshot, an unknown option, and two documents.
        QVERIFY(!ParseShotOptions({"velmora", "--home"}).error.isEmpty());
        QVERIFY(!ParseShotOptions({"velmora", "--screenshot", "a.png", "--stage", "7"}).error.isEmpty());
        QVERIFY(!ParseShotOptions({"velmora", "--stage", "1"}).error.isEmpty());
        QVERIFY(!ParseShotOptions({"velmora", "--bogus"}).error.isEmpty());
        QVERIFY(!ParseShotOptions({"velmora", "a.qmp", "b.qmp"}).error.isEmpty());
        // After "--", an argument starting with dashes is taken as the document, spaces and all.
        QCOMPARE(ParseShotOptions({"velmora", "--", "--odd name.qmp"}).document,
                 QStringLiteral("--odd name.qmp"));
    }
};

// The test runs without an application object, so the parsing is checked with no QApplication
// made.
QTEST_APPLESS_MAIN(TestShotOptions)
#include "tst_shotoptions.moc"
