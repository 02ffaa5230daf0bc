// A control table applied to real widgets: each kind of entry lands on the
// control it names, and the names a table holds that the widgets lack are
// reported, each once.
#include "base/stringtable.h"
#include "base/ui/controltable.h"
#include "base/ui/cursors.h"
#include "base/ui/imagebox.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace velmora;

class TestControlTable : public QObject
{
    Q_OBJECT

private:
    // A panel with a label, a button, a picture, a tab page and a menu item.
    struct Panel {
        QWidget root;
        QLabel *label = new QLabel(&root);
        QPushButton *button = new QPushButton(&root);
        ImageBox *picture = new ImageBox(QStringLiteral("imgPicture"), &root);
        QTabWidget *tabs = new QTabWidget(&root);
        // The page is made without a parent; addTab reparents it into the tab widget, so
        // destroying root frees it along with the rest.
        QWidget *page = new QWidget;
        QMenu *menu = new QMenu(&root);
        // The action starts with no text and a name, so any text it shows must come from the
        // table.
        QAction *item = menu->addAction(QString());
        // The object names set here are the names a table's entries refer to. Root is named too,
        // so a table can address the panel itself, as the window caption entry does.
        Panel()
        {
            root.setObjectName(QStringLiteral("pnlRoot"));
            label->setObjectName(QStringLiteral("lblName"));
            button->setObjectName(QStringLiteral("butGo"));
            page->setObjectName(QStringLiteral("tabPage"));
            tabs->addTab(page, QString());
            menu->setObjectName(QStringLiteral("menMenu"));
            item->setObjectName(QStringLiteral("menItem"));
        }
    };

private slots:
    void entriesLandOnTheirControls()
    {
        Panel panel;
        // A text entry is a string number, a control name and an optional target. Without a target
        // the string becomes the control's own text or title. Two entries can name one control, as
        // butGo takes both its text and its hint.
        const ControlTable table{
            .texts = {{5000, "pnlRoot", TextTarget::WindowCaption},
                      {5041, "lblName"},
                      {5057, "butGo"},
                      {5060, "butGo", TextTarget::Hint},
                      {5055, "tabPage", TextTarget::TabTitle},
                      {5061, "menMenu"},
                      {5062, "menItem"}},
            .art = {{"imgPicture", "Exit_Up"}},
            .helpNumbers = {{"lblName", 45}},
            .topics = {{"lblName", 45, true}, {"butGo", 31, false}},
            .pointers = {{"butGo", PointerKind::Hand}},
            .fontFollowers = {"lblName"},
        };
        ApplyControlTable(panel.root, table);
        QCOMPARE(panel.root.windowTitle(), LoadStr(5000));
        // A label's string arrives trimmed, while the button, tab, menu and action get it as
        // loaded.
        QCOMPARE(panel.label->text(), LoadStr(5041).trimmed());
        QCOMPARE(panel.button->text(), LoadStr(5057));
        QCOMPARE(panel.button->toolTip(), LoadStr(5060));
        QCOMPARE(panel.tabs->tabText(0), LoadStr(5055));
        QCOMPARE(panel.menu->title(), LoadStr(5061));
        QCOMPARE(panel.item->text(), LoadStr(5062));
        QCOMPARE(panel.picture->resourceName(), QStringLiteral("Exit_Up"));
        QVERIFY(!panel.picture->picture().isNull());
        // helpNumbers sets HelpContext. topics set Tag and the WhatsThisOnRightClick flag, true
        // for lblName and false for butGo.
        QCOMPARE(panel.label->property("HelpContext").toInt(), 45);
        QCOMPARE(panel.label->property("Tag").toInt(), 45);
        QVERIFY(panel.label->property("WhatsThisOnRightClick").toBool());
        QCOMPARE(panel.button->property("Tag").toInt(), 31);
        QVERIFY(!panel.button->property("WhatsThisOnRightClick").toBool());
        // The hand pointer is the resource cursor Cursor_Hand, with the pointing hand shape as its
        // fallback.
        QCOMPARE(panel.button->cursor().shape(),
                 ResourceCursor(QStringLiteral("Cursor_Hand"), Qt::PointingHandCursor).shape());
        QCOMPARE(panel.label->font().family(), InterfaceFontName());
        // Every name in this table exists under root, so nothing is reported.
        QVERIFY(MissingControls(panel.root, table).isEmpty());
    }

    void missingNamesAreReportedOnce()
    {
        Panel panel;
        const ControlTable table{
            .texts = {{5041, "lblName"}, {5042, "lblGone"}},
            .art = {{"imgGone", "Exit_Up"}},
            .topics = {{"lblGone", 45, true}},
        };
        ApplyControlTable(panel.root, table);  // what is there is still set
        QCOMPARE(panel.label->text(), LoadStr(5041).trimmed());
        // Names are reported in table order, texts before art. lblGone, named in both texts and
        // topics, appears only once.
        QCOMPARE(MissingControls(panel.root, table),
                 QStringList({QStringLiteral("lblGone"), QStringLiteral("imgGone")}));
    }
};

QTEST_MAIN(TestControlTable)
#include "tst_controltable.moc"
