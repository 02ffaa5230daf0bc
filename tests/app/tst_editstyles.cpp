// The style list of the preview stage inside the main window: "Edit Styles"
// runs the wizard and reads the style file again however it closed, the
// page keeps its style by name and follows it when the wizard renames it,
// a right click asks for help and chooses nothing, every name can be read
// whole, and a background named in another letter case than its file still
// shows.
#include "app/helpwindow.h"
#include "app/mainwindow.h"
#include "base/appfolders.h"
#include "base/pathhelpers.h"
#include "base/settingsstore.h"
#include "base/ui/pageview.h"
#include "documents/documentformat.h"
#include "documents/ui/filecommands.h"
#include "html/pagegenerator.h"
#include "html/ui/previewpanel.h"
#include "model/pagehistory.h"
#include "styles/stylefile.h"
#include "styles/ui/stylepicker.h"
#include "styles/ui/stylewizard.h"
#include "support/standins/scriptedprompt.h"
#include "support/testsupport.h"

#include <functional>
#include <memory>
#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

using namespace velmora;

namespace {

// Builds a style record whose text, link, active and visited colours are the same for every style,
// so the tests tell styles apart only by name, background colour and optional background picture.
TStyleChunk style(const QString &name, quint32 bg, const QString &background = QString())
{
    TStyleChunk s;
    s.Name = name;
    s.Background = background;
    s.BgColor = bg;
    s.TextColor = 0x000000;
    s.LinkColor = 0xFF0000;
    s.ActiveColor = 0x0000FF;
    s.VisitedColor = 0x800080;
    return s;
}

// Looks up a named child of any kind under `in`; the result is null when nothing matches, which
// click() checks before using it.
template <class T> T *child(QWidget *in, const char *name)
{
    return in->findChild<T *>(QLatin1String(name));
}

// Clicks the named button as a user would; the check fails with the button's name as its message
// when the button is missing, hidden or disabled.
void click(QWidget *in, const char *name)
{
    auto *button = child<QAbstractButton>(in, name);
    QVERIFY2(button && button->isVisible() && button->isEnabled(), name);
    // Near the left edge: a radio button answers only on its circle and text.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// Scrolling first gives the row an on-screen rectangle; for a row out of view, visualItemRect
// would point outside the viewport and the click would miss.
void clickRow(QListWidget *list, int row)
{
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

}  // namespace

// Each test starts with a fresh temporary home, a style file holding Ocean and Plum, a scripted
// prompt and a main window whose page holds one paragraph; cleanup removes them in the reverse
// order.
class TestEditStyles : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::TempHome> m_home;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<MainWindow> m_window;

    PreviewPanel *panel() const { return m_window->previewPanel(); }
    StylePicker *lstStyles() const { return m_window->stylePicker(); }
    // The preview panel's current HTML, which the tests search for the body built from a given
    // style.
    QString text() const { return panel()->HTMLText(); }

    // Runs "Edit Styles" with `drive` working the wizard while it is open.
    void editStyles(const std::function<void(TfrmStyleWiz &)> &drive)
    {
        // The runner is set on the wizard class, so it replaces the wizard's run for this one
        // click and is cleared straight after; `ran` stays false, and the check fails, if the
        // button never opened the wizard.
        bool ran = false;
        TfrmStyleWiz::setRunner([&](TfrmStyleWiz &wizard) {
            ran = true;
            wizard.show();
            QVERIFY(QTest::qWaitForWindowExposed(&wizard));
            drive(wizard);
            // Most drives press Finish or Cancel themselves; close() also ends a drive that
            // presses neither, such as one that only rewrites the file.
            wizard.close();
        });
        QTest::mouseClick(child<QPushButton>(panel(), "btnEditStyle"), Qt::LeftButton);
        TfrmStyleWiz::setRunner(nullptr);
        QVERIFY(ran);
    }
    void showPreview()
    {
        m_window->ShowRedPill(2);
        // Waits up to 15 seconds for the page view to load, so HTML and pixels are checked only
        // after the preview stage has shown the page.
        QVERIFY(panel()->ctlHTML() && panel()->ctlHTML()->waitForLoad(15000));
    }
    QStringList listed() const
    {
        // In the lists compared below, row 0 is "[None]" and the styles follow in file order.
        QStringList names;
        for (int i = 0; i < lstStyles()->count(); ++i)
            names << lstStyles()->item(i)->text();
        return names;
    }

private slots:
    void init()
    {
        m_home = std::make_unique<test::TempHome>();
        // The settings key and the style file are made after the temporary home, and the window
        // after the file, so the window starts with Ocean and Plum listed.
        OpenAppSubKey(QString(), true);
        QVERIFY(WriteStylesToFile(StylesFile(), {style(QStringLiteral("Ocean"), 0xFFFF00),
                                                 style(QStringLiteral("Plum"), 0x400040)}));
        m_prompt = std::make_unique<ScriptedPrompt>();
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // One paragraph gives the preview a body to style; marking the page unchanged afterwards
        // lets the tests check that a rename or a right click leaves it unchanged.
        auto chunk = NewChunk(bkPara);
        chunk->Para()->Text = QStringLiteral("Hello.");
        m_window->document().insertBlock(0, std::move(chunk));
        m_window->document().setModified(false);
    }
    void cleanup()
    {
        // Cleared here as well, so a runner left behind by a test that stopped inside editStyles
        // is never called in the next test.
        TfrmStyleWiz::setRunner(nullptr);
        m_window.reset();
        m_prompt.reset();
        m_home.reset();
    }

    void anAddedStyleComesLastAndThePageKeepsItsOwn()
    {
        showPreview();
        // Row 1 is Ocean because row 0 is "[None]"; the page takes Ocean before the wizard opens.
        clickRow(lstStyles(), 1);
        editStyles([this](TfrmStyleWiz &wizard) {
            // The wizard works on a copy of the list it is shown.
            QCOMPARE(wizard.wizardStyles(), m_window->styles().Styles);
            click(&wizard, "NextButt");
            auto *name = child<QLineEdit>(&wizard, "txtStyleName");
            name->setFocus();
            QTest::keyClicks(name, QStringLiteral("Zebra"));
            click(&wizard, "FinishButt");
        });
        QCOMPARE(listed(), (QStringList{"[None]", "Ocean", "Plum", "Zebra"}));
        QCOMPARE(lstStyles()->selectedText(), QStringLiteral("Ocean"));
        // Styles.first() is still Ocean, so the page still carries Ocean's body after a style was
        // added.
        QVERIFY(text().contains(BuildBodyWithStyle(m_window->styles().Styles.first()).trimmed()));
        // The page is shown again with its style, from the main window's copy.
        QVERIFY(panel()->ctlHTML()->waitForLoad(15000));
    }

    // Renames the first style to `newName` in the wizard and leaves it with
    // `button` (Finish or Cancel).
    void renameFirstStyle(const QString &newName, const char *button = "FinishButt")
    {
        editStyles([&](TfrmStyleWiz &wizard) {
            click(&wizard, "radModify");
            click(&wizard, "NextButt");
            // Row 0 of the wizard's own list is Ocean: that list has no "[None]" row.
            clickRow(child<QListWidget>(&wizard, "lstStyles"), 0);
            click(&wizard, "NextButt");
            auto *name = child<QLineEdit>(&wizard, "txtStyleName");
            name->setFocus();
            // Selecting the old name first makes the typing replace it instead of adding to it.
            name->selectAll();
            QTest::keyClicks(name, newName);
            click(&wizard, button);
        });
    }

    // Covers a rename that differs only in letter case, a true rename, and a cancelled rename that
    // must leave Ocean listed and chosen.
    void aRenamedStyleStaysOnThePage_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("listedFirst");
        QTest::addColumn<QString>("selected");
        QTest::newRow("same name in capitals") << "OCEAN"
                                               << "FinishButt"
                                               << "OCEAN"
                                               << "OCEAN";
        QTest::newRow("another name") << "Sea"
                                      << "FinishButt"
                                      << "Sea"
                                      << "Sea";
        QTest::newRow("another name, cancelled") << "Sea"
                                                 << "CancelButt"
                                                 << "Ocean"
                                                 << "Ocean";
    }
    void aRenamedStyleStaysOnThePage()
    {
        QFETCH(QString, newName);
        QFETCH(QString, button);
        QFETCH(QString, listedFirst);
        QFETCH(QString, selected);
        showPreview();
        clickRow(lstStyles(), 1);
        // Taken before the rename; a renamed style keeps its colours, so the same body must still
        // be there afterwards.
        const QString styledBody = BuildBodyWithStyle(m_window->styles().Styles.first()).trimmed();
        QVERIFY(text().contains(styledBody));
        // Choosing Ocean changed the page; clearing the mark here means the final check sees only
        // what the rename did.
        m_window->document().setModified(false);

        // qPrintable's pointer stays valid until the end of this full expression, which covers the
        // whole call.
        renameFirstStyle(newName, qPrintable(button));
        QCOMPARE(lstStyles()->item(1)->text(), listedFirst);
        QCOMPARE(lstStyles()->selectedText(), selected);
        QCOMPARE(m_window->document().styleName(), selected);
        // The page looks as before, and a rename is no change of the page.
        QVERIFY(text().contains(styledBody));
        QVERIFY(!m_window->document().isModified());
    }

    void pagesOpenedLaterFollowTheRename()
    {
        // A page saved in the style before it was renamed.
        const QString saved = JoinPath(DocumentFolder(), QStringLiteral("Shore.qmp"));
        // The saved page names its style "ocean" in lower case; opening it later must match that
        // name regardless of case and show the renamed "Sea".
        QVERIFY(WriteDocument(saved, QStringLiteral("ocean"), QStringLiteral("Shore"), {}).DocumentWritten);
        showPreview();
        // Plum and then Ocean are chosen, and each choice is one history step, giving the count of
        // 2.
        clickRow(lstStyles(), 2);
        // The page being built chose its style, then the wizard renames it.
        clickRow(lstStyles(), 1);
        QCOMPARE(m_window->document().history().stepCount(), 2);
        renameFirstStyle(QStringLiteral("Sea"));
        QCOMPARE(lstStyles()->selectedText(), QStringLiteral("Sea"));

        // Undoing the choice of Plum comes back to the style, now Sea.
        m_window->document().history().undo();
        // Undo goes back to Plum, and redo must bring back the renamed "Sea" rather than the
        // "Ocean" that was clicked.
        QCOMPARE(lstStyles()->selectedText(), QStringLiteral("Plum"));
        m_window->document().history().redo();
        QCOMPARE(lstStyles()->selectedText(), QStringLiteral("Sea"));
        QVERIFY(text().contains(BuildBodyWithStyle(m_window->styles().Styles.first()).trimmed()));

        // Cleared so that opening another page asks no save question, because no answer is queued
        // for one.
        m_window->document().setModified(false);
        m_window->fileCommands()->OpenDocument(saved);
        QCOMPARE(m_window->document().title(), QStringLiteral("Shore"));
        QCOMPARE(lstStyles()->selectedText(), QStringLiteral("Sea"));
        QCOMPARE(m_window->document().styleName(), QStringLiteral("Sea"));
    }

    void theFileIsReadAgainHoweverTheWizardCloses()
    {
        showPreview();
        clickRow(lstStyles(), 2);
        // A byte copy of the file, so the cancelled deletion can be shown to have left every byte
        // as it was.
        const QByteArray before = test::ReadTestFile(StylesFile());
        // Cancelled after changes: the file and the list stay as they were.
        editStyles([](TfrmStyleWiz &wizard) {
            click(&wizard, "radDelete");
            click(&wizard, "NextButt");
            clickRow(child<QListWidget>(&wizard, "lstStyles"), 0);
            click(&wizard, "butDelete");
            click(&wizard, "CancelButt");
        });
        QCOMPARE(test::ReadTestFile(StylesFile()), before);
        QCOMPARE(listed(), (QStringList{"[None]", "Ocean", "Plum"}));
        QCOMPARE(lstStyles()->selectedText(), QStringLiteral("Plum"));
        QVERIFY(m_prompt->questions.isEmpty());

        // Whatever the file holds when the wizard closes is what shows.
        editStyles([](TfrmStyleWiz &) {
            // Writes a file holding a single lower-case "plum" while the wizard is open; the
            // page's Plum choice must follow it by name regardless of case.
            WriteStylesToFile(StylesFile(), {style(QStringLiteral("plum"), 0x00FF00)});
        });
        QCOMPARE(listed(), (QStringList{"[None]", "plum"}));
        QCOMPARE(lstStyles()->selectedText(), QStringLiteral("plum"));
        // The new green background shows up in the HTML, so the page was built again from the
        // record that was read again.
        QVERIFY(text().contains(QLatin1String("BGCOLOR=\"#00FF00\"")));
    }

    void helpOpensOverTheWizard()
    {
        showPreview();
        editStyles([](TfrmStyleWiz &wizard) {
            click(&wizard, "butHelp");
            auto *help = wizard.findChild<HelpWindow *>();
            QVERIFY(help);
            QVERIFY(help->isVisible());
            QCOMPARE(help->currentPage(), QStringLiteral("topic31"));
        });
    }

    void rightClickAsksForHelpAndChoosesNothing_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("style list") << "lstStyles";
        QTest::newRow("edit button") << "btnEditStyle";
    }
    void rightClickAsksForHelpAndChoosesNothing()
    {
        QFETCH(QString, control);
        showPreview();
        clickRow(lstStyles(), 1);
        m_window->document().setModified(false);
        const QString html = text();
        bool wizardShown = false;
        // This runner only records the call; a right click must never reach it.
        TfrmStyleWiz::setRunner([&](TfrmStyleWiz &) { wizardShown = true; });

        if (control == QLatin1String("lstStyles")) {
            // Right-clicks Plum's row while Ocean is chosen; the selection and the current row
            // must both stay on row 1.
            const QPoint at = lstStyles()->visualItemRect(lstStyles()->item(2)).center();
            QTest::mouseClick(lstStyles()->viewport(), Qt::RightButton, {}, at);
        } else {
            QTest::mouseClick(child<QPushButton>(panel(), "btnEditStyle"), Qt::RightButton);
        }
        QTRY_VERIFY(m_window->whatsThisMenu()->isVisible());
        QCOMPARE(m_window->WhatsThisTopic(), 31);
        QCOMPARE(lstStyles()->selectedText(), QStringLiteral("Ocean"));
        QCOMPARE(lstStyles()->currentRow(), 1);
        QVERIFY(!m_window->document().isModified());
        QCOMPARE(text(), html);
        QVERIFY(!wizardShown);

        // The help menu's first action opens help on the same topic 31 that the right click
        // reported.
        m_window->whatsThisMenu()->actions().first()->trigger();
        QVERIFY(m_window->helpWindow());
        QCOMPARE(m_window->helpWindow()->currentPage(), QStringLiteral("topic31"));
    }

    void everyNameCanBeReadWithoutScrollingSideways()
    {
        // Twelve names plus "[None]" make the 13 rows counted below; several of the names are
        // long.
        const QStringList names
            = {"Plain White", "Blue Sky",     "Autumn Leaves", "Marble Hall", "Old Letter",  "Starry Night",
               "Ocean Waves", "Garden Green", "Rose Petal",    "Midnight",    "Deep Forest", "Sunny Meadow"};
        QList<TStyleChunk> styles;
        for (const QString &name : names)
            styles << style(name, 0xFFFFFF);
        QVERIFY(WriteStylesToFile(StylesFile(), styles));
        // The window was built with the two styles from init, so the list reads the new file and
        // then shows it.
        lstStyles()->LoadStyles(StylesFile());
        lstStyles()->ShowStyles();
        showPreview();

        StylePicker *list = lstStyles();
        QCOMPARE(list->count(), 13);
        QVERIFY(!list->horizontalScrollBar()->isVisible());
        const QRect visible = list->viewport()->rect();
        // The text stands this far inside its entry on either side.
        const int inset = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        for (int i = 0; i < list->count(); ++i) {
            const QString name = list->item(i)->text();
            const QRect rect = list->visualItemRect(list->item(i));
            QVERIFY2(visible.contains(rect), qPrintable(name));
            QVERIFY2(QFontMetricsF(list->font()).horizontalAdvance(name) <= rect.width() - 2 * inset,
                     qPrintable(name));
        }

        // The page's style stays marked while the keyboard is in the title.
        clickRow(list, 3);
        panel()->txtTitle()->setFocus();
        QTRY_VERIFY(!list->hasFocus());
        // Counts pixels along the middle line of row 3 that match the active highlight colour;
        // more than a quarter of the width must match even though the list has lost focus.
        const QImage shown = list->viewport()->grab().toImage();
        const QColor mark = list->palette().color(QPalette::Active, QPalette::Highlight);
        const QRect marked = list->visualItemRect(list->item(3));
        int markedPixels = 0;
        for (int x = marked.left(); x <= marked.right(); ++x)
            markedPixels += shown.pixelColor(x, marked.center().y()) == mark;
        QVERIFY2(markedPixels > marked.width() / 4, qPrintable(QString::number(markedPixels)));
    }

    void aBackgroundNamedInAnotherCaseStillShows()
    {
        // The page names backgrnd/stripes.png; the disk holds Stripes.PNG.
        QImage picture(32, 32, QImage::Format_RGB32);
        // A solid colour lets any pixel of the page's background be compared exactly.
        picture.fill(QColor(0, 160, 80));
        picture.save(JoinPath(BackgroundsFolder(), QStringLiteral("Stripes.PNG")));
        QVERIFY(WriteStylesToFile(StylesFile(), {style(QStringLiteral("Stripes"), 0x0000FF,
                                                       QStringLiteral("backgrnd\\Stripes.PNG"))}));
        lstStyles()->LoadStyles(StylesFile());
        lstStyles()->ShowStyles();
        showPreview();
        clickRow(lstStyles(), 1);
        // The style gives a backslash path with mixed case, while the HTML gives a forward slash
        // and lower case, which does not match the file on disk letter for letter.
        QVERIFY(text().contains(QLatin1String("BACKGROUND=\"backgrnd/stripes.png\"")));
        PageView *view = panel()->ctlHTML();
        QVERIFY(view->waitForLoad(15000));
        view->waitForPaint(5000);
        // The pixel 30 px in from the right and 10 px up from the bottom must have the picture's
        // colour (0, 160, 80).
        const QColor corner = view->grab().toImage().pixelColor(view->width() - 30, view->height() - 10);
        QCOMPARE(corner, QColor(0, 160, 80));
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test, with init before it and
// cleanup after it.
QTEST_MAIN(TestEditStyles)
#include "tst_editstyles.moc"
