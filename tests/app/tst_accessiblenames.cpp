// Every control the keyboard can reach, in every window of the program,
// has a name an assistive tool can say: the windows' widgets are walked
// through the accessibility layer, as a screen reader meets them. The
// pictures that act are buttons there, and the build column's bricks say
// what they are and which one is selected.
#include "app/aboutwindow.h"
#include "app/helpwindow.h"
#include "app/mainwindow.h"
#include "app/preferenceswindow.h"
#include "base/appfolders.h"
#include "base/pathhelpers.h"
#include "base/settingsstore.h"
#include "base/ui/imagebox.h"
#include "documents/documentformat.h"
#include "documents/ui/filecommands.h"
#include "documents/ui/saveinfodialog.h"
#include "html/ui/htmlwarnwindow.h"
#include "html/ui/previewpanel.h"
#include "model/ui/buildcanvas.h"
#include "model/ui/buildpanel.h"
#include "model/ui/webblock.h"
#include "model/webchunk.h"
#include "publish/isppresets.h"
#include "publish/serverstore.h"
#include "publish/ui/joywindow.h"
#include "publish/ui/sendpanel.h"
#include "publish/ui/serverwizard.h"
#include "styles/stylefile.h"
#include "styles/ui/stylewizard.h"
#include "support/standins/scriptedprompt.h"
#include "support/testsupport.h"

#include <memory>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

QString describe(const QWidget *widget)
{
    QString path = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                  : widget->objectName();
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (!up->objectName().isEmpty() && !up->objectName().startsWith(QLatin1String("qt_"))) {
            path = up->objectName() + QLatin1Char('/') + path;
            break;
        }
    }
    return path;
}

// A combo box says its value as its name on this platform; what it is for
// comes from its label (the labelled-by relation) or a name of its own.
bool named(QWidget *widget, QAccessibleInterface *control)
{
    if (control->role() == QAccessible::ComboBox)
        return !widget->accessibleName().isEmpty() || !control->relations(QAccessible::Label).isEmpty();
    return !control->text(QAccessible::Name).trimmed().isEmpty();
}

// The controls of `window` (shown or not) that take the keyboard focus
// and have no name.
QStringList unnamedControls(QWidget *window)
{
    QStringList found;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : widgets) {
        // Only the window's own controls: an open combo box's list is a
        // window of its own, part of the box.
        if (!(widget->focusPolicy() & Qt::TabFocus) || widget->window() != window)
            continue;
        // The inner part a control hands its focus to (the page view's
        // drawing surface) is named by the control.
        const QWidget *holder = widget->parentWidget();
        if (holder && holder->focusProxy() == widget && !holder->accessibleName().isEmpty())
            continue;
        QAccessibleInterface *control = QAccessible::queryAccessibleInterface(widget);
        if (!control || !named(widget, control))
            found << describe(widget);
    }
    return found;
}

}  // namespace

class TestAccessibleNames : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<ScriptedPrompt> m_prompt;

    // A saved page with a heading and a picture, opened in a window shown
    // at the build stage.
    std::unique_ptr<MainWindow> windowWithPage()
    {
        std::vector<std::unique_ptr<TWebChunk>> blocks;
        auto heading = NewChunk(bkHeading);
        heading->Heading()->Text = QStringLiteral("Our Family");
        blocks.push_back(std::move(heading));
        auto image = NewChunk(bkImage);
        image->Image()->FileName = QStringLiteral("graphics\\crest.gif");
        blocks.push_back(std::move(image));
        const QString path = JoinPath(DocumentFolder(), QStringLiteral("Family.qmp"));
        if (!WriteDocument(path, QString(), QStringLiteral("Family"), blocks).DocumentWritten)
            return nullptr;
        auto window = std::make_unique<MainWindow>();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return nullptr;
        window->fileCommands()->OpenDocument(path);
        window->ShowRedPill(1);
        return window;
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TempHome>();
        OpenAppSubKey(QString(), true);
        QVERIFY(InitAppFolder(m_home->path(QStringLiteral("seeded"))));
        m_prompt = std::make_unique<ScriptedPrompt>();
    }
    void cleanup()
    {
        m_prompt.reset();
        m_home.reset();
    }

    void everyStageNamesItsControls()
    {
        ServerList servers;
        tWWWServerType1 server;
        server.Name = QStringLiteral("Club server");
        server.Address = QStringLiteral("127.0.0.1:21");
        servers << server;
        QVERIFY(SaveServerList(SettingsStore::shared(), servers).Saved);
        std::unique_ptr<MainWindow> window = windowWithPage();
        QVERIFY(window);
        for (int stage : {0, 1, 2, 3}) {
            window->ShowRedPill(stage);
            QCOMPARE(window->CurrentStage(), stage);
        }
        // The phone's view of the page too.
        window->ShowRedPill(2);
        window->previewPanel()->chkPhone()->click();
        QVERIFY(window->previewPanel()->ctlPhone());
        // Every stage's panel has been made: all of their controls are walked.
        const QStringList unnamed = unnamedControls(window.get());
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String(", "))));
        window->document().setModified(false);
    }

    void everyOtherWindowNamesItsControls()
    {
        ServerList servers;
        const ISPList presets = LoadISPList();
        TfrmServerWizard serverWizard(servers, presets, SettingsStore::shared());
        TfrmStyleWiz styleWizard(LoadStyles(StylesFile()).Styles);
        AboutWindow about;
        HelpWindow help;
        HtmlWarnWindow htmlWarning;
        TfrmSaveInfo saveInfo;
        TfrmJoy joy;
        PreferencesWindow preferences(SettingsStore::shared());
        for (QWidget *window : std::initializer_list<QWidget *>{
                 &serverWizard, &styleWizard, &about, &help, &htmlWarning, &saveInfo, &joy, &preferences}) {
            const QStringList unnamed = unnamedControls(window);
            QVERIFY2(unnamed.isEmpty(),
                     qPrintable(describe(window) + QLatin1String(": ") + unnamed.join(QLatin1String(", "))));
        }
    }

    // The pictures that act are buttons with a Press action; the column's
    // bricks say their kind and content, the palette's what they add.
    void picturesAndBricksSpeak()
    {
        std::unique_ptr<MainWindow> window = windowWithPage();
        QVERIFY(window);
        auto *exit = window->findChild<ImageBox *>(QStringLiteral("imgExit"));
        QAccessibleInterface *exitButton = QAccessible::queryAccessibleInterface(exit);
        QCOMPARE(exitButton->role(), QAccessible::Button);
        QVERIFY(
            exitButton->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        auto *build = window->findChild<ImageBox *>(QStringLiteral("btnStage1"));
        QCOMPARE(QAccessible::queryAccessibleInterface(build)->text(QAccessible::Name),
                 QStringLiteral("Build the page"));

        BuildCanvas &canvas = window->buildPanel()->canvas();
        QStringList said;
        for (TWebBlock *brick : canvas.slotBricks())
            said << QAccessible::queryAccessibleInterface(brick)->text(QAccessible::Name);
        QCOMPARE(said,
                 QStringList({QStringLiteral("Heading: Our Family"), QStringLiteral("Image: crest.gif")}));
        auto *paletteHeading = window->findChild<TWebBlock *>(PaletteBrickName(bkHeading));
        QCOMPARE(QAccessible::queryAccessibleInterface(paletteHeading)->text(QAccessible::Name),
                 QStringLiteral("New Heading block"));
        window->document().setModified(false);
    }

    // The send stage's flashing page says where it sends the page.
    void flashingPageNamesTheServer()
    {
        ServerList servers;
        for (const char *name : {"Club server", "Home server"}) {
            tWWWServerType1 server;
            server.Name = QLatin1String(name);
            server.Address = QStringLiteral("127.0.0.1:21");
            servers << server;
        }
        QVERIFY(SaveServerList(SettingsStore::shared(), servers).Saved);
        std::unique_ptr<MainWindow> window = windowWithPage();
        QVERIFY(window);
        window->ShowRedPill(3);
        QCOMPARE(window->CurrentStage(), 3);
        SendPanel *send = window->sendPanel();
        QAccessibleInterface *page = QAccessible::queryAccessibleInterface(send->imgUpload());
        send->cmbServers()->setCurrentIndex(1);
        QCOMPARE(page->text(QAccessible::Name), QStringLiteral("Send the page to Home server"));
        send->cmbServers()->setCurrentIndex(0);
        QCOMPARE(page->text(QAccessible::Name), QStringLiteral("Send the page to Club server"));
        QCOMPARE(page->role(), QAccessible::Button);

        window->document().setModified(false);
    }
};

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
