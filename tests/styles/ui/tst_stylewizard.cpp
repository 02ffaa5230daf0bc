// The style wizard driven as a user drives it: its pages and buttons by
// mode, adding, changing, deleting and moving styles, the background
// picture, the live preview and when the style file is (not) written.
#include "base/appfolders.h"
#include "base/pathhelpers.h"
#include "base/stringtable.h"
#include "base/ui/pageview.h"
#include "html/previewtext.h"
#include "styles/backgroundimport.h"
#include "styles/stylefile.h"
#include "styles/ui/stylewizard.h"
#include "support/standins/scriptedprompt.h"
#include "support/testsupport.h"

#include <memory>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

using namespace velmora;

namespace {

// One stored style; colours as colour texts, so that the file shows
// whether it was written again (the writer would spell them otherwise).
QByteArray styleBytes(const QByteArray &name, const QByteArray &background, const QList<QByteArray> &colours)
{
    // Writes the name, the picture path and the colour texts in that order, each through
    // test::str; no count goes in, so the caller puts the style count first.
    QByteArray bytes = test::str(name) + test::str(background);
    for (const QByteArray &colour : colours)
        bytes += test::str(colour);
    return bytes;
}

QByteArray seaSunMoss()
{
    // The leading count must match the number of styleBytes calls that follow. Only Sun has a
    // picture, and it spells its colours in the $ form, so one file exercises both spellings.
    return test::le(3) + styleBytes("Sea", "", {"16776960", "0", "16711680", "255", "8388736"})
           + styleBytes("Sun", "backgrnd\\sun.jpg",
                        {"$0000ffff", "$00000080", "$00ff0000", "$000000ff", "$00800080"})
           + styleBytes("Moss", "", {"32768", "16777215", "65535", "255", "12632256"});
}

void writePicture(const QString &path, QColor colour)
{
    // A single-colour picture saved as JPEG at quality 100; mkpath comes first because the target
    // folder may not exist yet in a fresh home.
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(colour);
    QDir().mkpath(QFileInfo(path).absolutePath());
    image.save(path, "JPG", 100);
}

bool near(QColor a, QColor b)
{
    // Each channel may differ by up to 15. (0,200,0) against (3,190,12) passes, but against
    // (0,216,0) it fails, since 16 is not below 16. JPEG and painting shift colours slightly, so
    // exact equality would be too strict.
    return qAbs(a.red() - b.red()) < 16 && qAbs(a.green() - b.green()) < 16 && qAbs(a.blue() - b.blue()) < 16;
}

}  // namespace

class TestStyleWizard : public QObject
{
    Q_OBJECT

private:
    // Created in init() as home, then prompt, then wizard; cleanup() resets them in the reverse
    // order.
    std::unique_ptr<test::TempHome> m_home;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<TfrmStyleWiz> m_wizard;
    // The styles as parsed back from the file written in init(); expected results are built from
    // it.
    QList<TStyleChunk> m_stored;

    template <class T> T *child(const char *name) const
    {
        // Searches the whole widget tree under the wizard by object name and yields null if the
        // name or type does not match.
        return m_wizard->findChild<T *>(QLatin1String(name));
    }
    QListWidget *list() const { return child<QListWidget>("lstStyles"); }
    QLineEdit *nameEdit() const { return child<QLineEdit>("txtStyleName"); }
    QLineEdit *pictureEdit() const { return child<QLineEdit>("txtImgFilename"); }
    bool shown(const char *name) const { return child<QWidget>(name)->isVisible(); }
    // Raw bytes, so that a needless rewrite shows up even when the parsed styles would compare
    // equal.
    QByteArray fileBytes() const { return test::ReadTestFile(StylesFile()); }
    QList<TStyleChunk> fileStyles() const { return LoadStyles(StylesFile()).Styles; }

    void openWizard(const QList<TStyleChunk> &styles)
    {
        // Assigning here destroys any earlier wizard. Waiting for activation lets the mouse and
        // key events that follow reach this window.
        m_wizard = std::make_unique<TfrmStyleWiz>(styles);
        m_wizard->show();
        m_wizard->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_wizard.get()));
    }
    void click(const char *name)
    {
        auto *button = child<QAbstractButton>(name);
        // A click on a hidden or disabled button would silently do nothing, so this fails instead
        // and names the button.
        QVERIFY2(button && button->isVisible() && button->isEnabled(), name);
        // Near the left edge: a radio button answers only on its circle and text.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    void selectRow(int row)
    {
        QListWidget *styles = list();
        // visualItemRect is in viewport coordinates, which is why the click goes to the viewport
        // and not to the list widget.
        QTest::mouseClick(styles->viewport(), Qt::LeftButton, {},
                          styles->visualItemRect(styles->item(row)).center());
    }
    int selectedRow() const
    {
        const QList<QListWidgetItem *> items = list()->selectedItems();
        // Yields -1 when nothing is selected, and otherwise the row of the first selected item.
        return items.isEmpty() ? -1 : list()->row(items.first());
    }
    void typeName(const QString &name)
    {
        nameEdit()->setFocus();
        // Selecting everything first makes the typed text replace the old name: "Sea" becomes
        // "Sunset", not "SeaSunset".
        nameEdit()->selectAll();
        QTest::keyClicks(nameEdit(), name);
    }
    // From the start page to the details of the style in `row`.
    void modifyStyle(int row)
    {
        click("radModify");
        click("NextButt");
        // A row must be picked before the second Next; without it the wizard asks a question and
        // stays on the list.
        selectRow(row);
        click("NextButt");
    }
    QImage paintedPreview() const
    {
        PageView *view = m_wizard->ctlHTML();
        // Yields a null image when no browser view exists yet or the page does not load within 15
        // s; tests check isNull or sizes on the result.
        if (!view || !view->waitForLoad(15000))
            return {};
        view->waitForPaint(5000);
        return view->grab().toImage();
    }

private slots:
    void init()
    {
        m_home = std::make_unique<test::TempHome>();
        // Every test starts from the same three-style file and a wizard opened on exactly those
        // parsed styles.
        test::WriteTestFile(StylesFile(), seaSunMoss());
        m_stored = fileStyles();
        QCOMPARE(m_stored.size(), 3);
        m_prompt = std::make_unique<ScriptedPrompt>();
        openWizard(m_stored);
    }
    void cleanup()
    {
        m_wizard.reset();
        m_prompt.reset();
        m_home.reset();
    }

    void opensOnTheStartPageWithAddChosen()
    {
        QCOMPARE(m_wizard->windowTitle(), LoadStr(500));
        QCOMPARE(m_wizard->size(), QSize(417, 295));
        QCOMPARE(m_wizard->currentPage(), 0);
        QCOMPARE(m_wizard->styleWizMode(), TfrmStyleWiz::Mode::Add);
        QVERIFY(child<QAbstractButton>("radAdd")->isChecked());
        QVERIFY(!child<QAbstractButton>("BackButt")->isEnabled());
        QVERIFY(shown("NextButt"));
        QVERIFY(!shown("FinishButt"));
        QCOMPARE(child<QAbstractButton>("NextButt")->text(), LoadStr(0));
        QCOMPARE(child<QLabel>("lblWelcome")->text(), LoadStr(501));
        QCOMPARE(child<QAbstractButton>("radDelete")->text(), LoadStr(507));
        QCOMPARE(list()->count(), 3);
        QCOMPARE(list()->item(2)->text(), QStringLiteral("Moss"));
        // No row is preselected, which is why Next on the list page asks for a choice until one is
        // clicked.
        QCOMPARE(selectedRow(), -1);
        // The browser engine waits until a style is shown.
        QVERIFY(!m_wizard->ctlHTML());
    }

    void nextAndBackFollowTheMode_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("next");
        QTest::addColumn<bool>("deleteButton");
        QTest::addColumn<QString>("hint");
        // Add goes straight to the details page 1, while Modify and Delete go to the list page 2.
        // Only Modify has a further page, so only there does Next stay visible instead of Finish.
        // The delete button and the matching hint label show only on the list page.
        QTest::newRow("add") << "radAdd" << 1 << false << true << "";
        QTest::newRow("modify") << "radModify" << 2 << true << false << "lblModify";
        QTest::newRow("delete") << "radDelete" << 2 << false << true << "lblDelete";
    }
    void nextAndBackFollowTheMode()
    {
        QFETCH(QString, radio);
        QFETCH(int, page);
        QFETCH(bool, next);
        QFETCH(bool, deleteButton);
        QFETCH(QString, hint);
        click(qPrintable(radio));
        click("NextButt");
        QCOMPARE(m_wizard->currentPage(), page);
        QVERIFY(child<QAbstractButton>("BackButt")->isEnabled());
        QCOMPARE(shown("NextButt"), next);
        QCOMPARE(shown("FinishButt"), !next);
        // The list page puts focus in the list and the details page puts it in the name box.
        if (page == 2) {
            QCOMPARE(shown("butDelete"), deleteButton);
            QCOMPARE(shown("lblModify"), hint == QLatin1String("lblModify"));
            QCOMPARE(shown("lblDelete"), hint == QLatin1String("lblDelete"));
            QCOMPARE(QApplication::focusWidget(), list());
        } else {
            QCOMPARE(QApplication::focusWidget(), nameEdit());
        }
        click("BackButt");
        QCOMPARE(m_wizard->currentPage(), 0);
        QVERIFY(!child<QAbstractButton>("BackButt")->isEnabled());
        QVERIFY(shown("NextButt"));
        QVERIFY(!shown("FinishButt"));
    }

    void theListPageWithoutAChoiceAsksAndStaysAsItWas()
    {
        click("radModify");
        click("NextButt");
        click("NextButt");
        // Exactly one message is shown, text 521, with an OK button only, and the page does not
        // change.
        QCOMPARE(m_prompt->questionTexts(), QStringList{LoadStr(521)});
        QCOMPARE(m_prompt->questions.first().buttons, PromptButtons::Ok);
        QCOMPARE(m_wizard->currentPage(), 2);
        QVERIFY(!shown("butDelete"));
        QVERIFY(shown("lblModify"));

        // Chosen, Next shows its details; Back comes back to the list.
        selectRow(1);
        click("NextButt");
        QCOMPARE(m_wizard->currentPage(), 1);
        QCOMPARE(nameEdit()->text(), QStringLiteral("Sun"));
        QCOMPARE(pictureEdit()->text(), QStringLiteral("backgrnd\\sun.jpg"));
        QCOMPARE(child<QWidget>("pnlBack")->property("colour").value<QColor>(), QColor(255, 255, 0));
        QVERIFY(shown("FinishButt"));
        click("BackButt");
        QCOMPARE(m_wizard->currentPage(), 2);
        QVERIFY(shown("lblModify"));
        QVERIFY(shown("NextButt"));
        // Looking at a style and going back is not a change.
        QVERIFY(!m_wizard->stylesChanged());
    }

    void finishWithoutChangesWritesNothingAndAsksNothing_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::newRow("a style looked at") << "modify";
        QTest::newRow("nothing deleted") << "delete";
        QTest::newRow("first up, last down") << "ends";
    }
    void finishWithoutChangesWritesNothingAndAsksNothing()
    {
        QFETCH(QString, steps);
        // Comparing bytes works because a rewrite would respell the colour texts written by
        // seaSunMoss.
        const QByteArray before = fileBytes();
        if (steps == QLatin1String("modify")) {
            modifyStyle(0);
        } else {
            click("radDelete");
            click("NextButt");
            if (steps == QLatin1String("ends")) {
                selectRow(0);
                // Moving the first row up and the last row down are no-ops at the ends, so the
                // order and the changed flag stay as they were.
                click("spbUp");
                selectRow(2);
                click("spbDown");
                QCOMPARE(list()->item(0)->text(), QStringLiteral("Sea"));
                QCOMPARE(list()->item(2)->text(), QStringLiteral("Moss"));
                QCOMPARE(selectedRow(), 2);
            }
        }
        QVERIFY(!m_wizard->stylesChanged());
        click("FinishButt");
        // Finish asks nothing when nothing changed.
        QVERIFY(m_prompt->questions.isEmpty());
        QVERIFY(!m_wizard->isVisible());
        QCOMPARE(fileBytes(), before);
    }

    void addAppendsTheNewStyleAtTheEnd()
    {
        click("NextButt");
        QCOMPARE(m_wizard->currentPage(), 1);
        QCOMPARE(nameEdit()->text(), QString());
        // The scripted prompt answers the next colour dialog with the queued colour; with the
        // queue empty the dialog counts as cancelled.
        m_prompt->colours.enqueue(QColor(0, 128, 0));
        click("pnlBack");
        typeName(QStringLiteral("Forest"));
        click("FinishButt");

        // Finish was the answer: no question whether to save follows.
        QVERIFY2(m_prompt->questions.isEmpty(), qPrintable(m_prompt->questionTexts().join(u'|')));
        QVERIFY(!m_wizard->isVisible());
        QVERIFY(m_wizard->saved());
        QCOMPARE(m_wizard->result(), int(QDialog::Accepted));
        TStyleChunk forest = NewStyle();
        forest.Name = QStringLiteral("Forest");
        forest.BgColor = 0x008000;
        // The new style is the default style with only the name and background changed, appended
        // after the three stored ones.
        QCOMPARE(fileStyles(), m_stored + QList<TStyleChunk>{forest});
    }

    void addingWithoutANameAsksForOne()
    {
        click("NextButt");
        click("FinishButt");
        // An empty name gets message 522. The wizard stays on the details page with focus back in
        // the name box, and no style is added.
        QCOMPARE(m_prompt->questionTexts(), QStringList{LoadStr(522)});
        QVERIFY(m_wizard->isVisible());
        QCOMPARE(m_wizard->currentPage(), 1);
        QCOMPARE(QApplication::focusWidget(), nameEdit());
        QCOMPARE(m_wizard->wizardStyles(), m_stored);
    }

    void modifyThenBackThenAddLeavesTheFirstStyleAlone()
    {
        modifyStyle(0);
        QCOMPARE(nameEdit()->text(), QStringLiteral("Sea"));
        click("BackButt");
        click("BackButt");
        click("radAdd");
        click("NextButt");
        QCOMPARE(nameEdit()->text(), QString());
        // The add page starts from the defaults, black text on silver, not from the values of Sea
        // shown just before.
        QCOMPARE(child<QWidget>("pnlDoc")->property("colour").value<QColor>(), QColor(0, 0, 0));
        QCOMPARE(child<QWidget>("pnlBack")->property("colour").value<QColor>(), QColor(192, 192, 192));
        typeName(QStringLiteral("Dawn"));
        m_prompt->colours.enqueue(QColor(255, 200, 200));
        click("pnlBack");
        click("FinishButt");
        const QList<TStyleChunk> written = fileStyles();
        QCOMPARE(written.mid(0, 3), m_stored);
        QCOMPARE(written.last().Name, QStringLiteral("Dawn"));
        // QColor(255,200,200) is stored as 0xC8C8FF: red ends up in the low byte and blue in the
        // high one.
        QCOMPARE(written.last().BgColor, quint32(0xC8C8FF));
    }

    void modifyChangesTheChosenStyleItself()
    {
        modifyStyle(1);
        typeName(QStringLiteral("Sunset"));
        m_prompt->colours.enqueue(QColor(10, 20, 30));
        click("pnlVisited");
        click("butClear");
        QVERIFY(m_wizard->stylesChanged());
        click("FinishButt");
        QList<TStyleChunk> expected = m_stored;
        expected[1].Name = QStringLiteral("Sunset");
        expected[1].Background.clear();
        // Same byte order: QColor(10,20,30) gives 0x1E140A, with blue 30 = 0x1E high and red 10 =
        // 0x0A low. butClear emptied the picture path.
        expected[1].VisitedColor = 0x1E140A;
        QCOMPARE(fileStyles(), expected);
    }

    void tellsWhatBecameOfEachStylesName_data()
    {
        QTest::addColumn<QString>("closedBy");
        QTest::addColumn<bool>("saved");
        QTest::newRow("finished") << "FinishButt" << true;
        QTest::newRow("cancelled") << "CancelButt" << false;
    }
    void tellsWhatBecameOfEachStylesName()
    {
        QFETCH(QString, closedBy);
        QFETCH(bool, saved);
        // Sun renamed, then moved to the top, Sea deleted.
        modifyStyle(1);
        typeName(QStringLiteral("Sunset"));
        click("BackButt");
        // Row 1 is still Sun, now named Sunset; moving it up leaves Sunset, Sea, Moss, so Sea sits
        // at row 1 for the delete.
        selectRow(1);
        click("spbUp");
        click("BackButt");
        click("radDelete");
        click("NextButt");
        selectRow(1);
        QCOMPARE(list()->currentItem()->text(), QStringLiteral("Sea"));
        click("butDelete");
        click(qPrintable(closedBy));
        QVERIFY(!m_wizard->isVisible());
        QCOMPARE(m_wizard->saved(), saved);

        const QList<StyleNameChange> changes = m_wizard->nameChanges();
        // One entry per original style: the kept ones in their final list order, then the deleted
        // Sea with no name after. Both rows expect the same list, whether the wizard was finished
        // or cancelled.
        QCOMPARE(changes.size(), 3);
        QCOMPARE(changes[0].before, std::optional<QString>("Sun"));
        QCOMPARE(changes[0].after, std::optional<QString>("Sunset"));
        QCOMPARE(changes[1].before, std::optional<QString>("Moss"));
        QCOMPARE(changes[1].after, std::optional<QString>("Moss"));
        QCOMPARE(changes[2].before, std::optional<QString>("Sea"));
        QCOMPARE(changes[2].after, std::optional<QString>());
    }

    void anAddedStyleHadNoNameBefore()
    {
        click("NextButt");
        typeName(QStringLiteral("Forest"));
        click("FinishButt");
        QVERIFY(m_wizard->saved());
        const QList<StyleNameChange> changes = m_wizard->nameChanges();
        // Three stored styles plus the added one; the added style comes last with no name before.
        QCOMPARE(changes.size(), 4);
        QCOMPARE(changes.last().before, std::optional<QString>());
        QCOMPARE(changes.last().after, std::optional<QString>("Forest"));
    }

    void theListButtonsStandInOneColumn()
    {
        click("radDelete");
        click("NextButt");
        const QRect up = child<QWidget>("spbUp")->geometry();
        const QRect remove = child<QWidget>("butDelete")->geometry();
        const QRect down = child<QWidget>("spbDown")->geometry();
        // Up, delete and down share one left edge and width, and stack top to bottom without
        // overlapping.
        QCOMPARE(remove.left(), up.left());
        QCOMPARE(remove.width(), up.width());
        QCOMPARE(down.left(), up.left());
        QCOMPARE(down.width(), up.width());
        QVERIFY(up.bottom() < remove.top() && remove.bottom() < down.top());
    }

    void deletingAllAndFinishWritesACountOfZero()
    {
        click("radDelete");
        click("NextButt");
        for (int left = 3; left > 0; --left) {
            selectRow(0);
            click("butDelete");
            QCOMPARE(list()->count(), left - 1);
            // Each delete clears the selection, so the next pass must pick row 0 again.
            QCOMPARE(selectedRow(), -1);
        }
        // Delete with nothing chosen does nothing.
        click("butDelete");
        click("FinishButt");
        QVERIFY(m_prompt->questions.isEmpty());
        // With no styles left, the file holds only the count 0.
        QCOMPARE(fileBytes(), test::le(0));
    }

    void upAndDownMoveTheChosenStyle()
    {
        // Two styles with one name in two letter cases: the moved one stays chosen.
        TStyleChunk shout = m_stored[0];
        shout.Name = QStringLiteral("SEA");
        // The wizard from init() is closed before openWizard replaces it with one holding Sea, SEA
        // and Sun.
        m_wizard->close();
        openWizard({m_stored[0], shout, m_stored[1]});
        click("radModify");
        click("NextButt");
        selectRow(0);
        click("spbDown");
        // Trace: Sea moves from row 0 to 1 and then to 2, passing SEA and Sun, and the selection
        // follows it each time.
        QCOMPARE(selectedRow(), 1);
        QCOMPARE(list()->item(1)->text(), QStringLiteral("Sea"));
        click("spbDown");
        QCOMPARE(selectedRow(), 2);
        QCOMPARE(list()->item(2)->text(), QStringLiteral("Sea"));
        // The details follow the moved style.
        click("NextButt");
        QCOMPARE(nameEdit()->text(), QStringLiteral("Sea"));
        click("BackButt");
        selectRow(2);
        // Moving Sea up from row 2 gives SEA, Sea, Sun, the order checked in the written file.
        click("spbUp");
        QCOMPARE(selectedRow(), 1);
        QVERIFY(m_wizard->stylesChanged());
        click("NextButt");
        click("FinishButt");
        QList<QString> names;
        for (const TStyleChunk &style : fileStyles())
            names << style.Name;
        QCOMPARE(names, (QList<QString>{"SEA", "Sea", "Sun"}));
    }

    void backgroundPicture_data()
    {
        QTest::addColumn<QString>("chosen");  // relative to the home folder's parent
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("folderAfter");
        QTest::newRow("new picture") << "pictures/Stripes.JPG"
                                     << "backgrnd\\stripes.jpg" << QStringList{"Marble.jpg", "stripes.jpg"};
        QTest::newRow("already a background") << "home/HTMLFiles/backgrnd/Marble.jpg"
                                              << "backgrnd\\Marble.jpg" << QStringList{"Marble.jpg"};
    }
    void backgroundPicture()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, stored);
        QFETCH(QStringList, folderAfter);
        const QColor picture(0, 200, 0);
        // Both pictures have the same colour, so the pixel check holds for either row.
        writePicture(JoinPath(BackgroundsFolder(), QStringLiteral("Marble.jpg")), picture);
        writePicture(m_home->path(QStringLiteral("pictures/Stripes.JPG")), picture);
        click("NextButt");
        m_prompt->openFiles.enqueue(m_home->path(chosen));
        // The scripted prompt answers the file chooser from openFiles and records the folder and
        // filter the wizard asked with in fileChoices.
        click("spdImgFile");

        QCOMPARE(m_prompt->fileChoices.size(), 1);
        QCOMPARE(m_prompt->fileChoices.first().folder, BackgroundsFolder());
        QCOMPARE(m_prompt->fileChoices.first().filter, BackgroundFileFilter());
        QCOMPARE(pictureEdit()->text(), stored);
        QCOMPARE(m_wizard->currentStyle().Background, stored);
        QCOMPARE(QDir(BackgroundsFolder()).entryList(QDir::Files, QDir::Name), folderAfter);
        QVERIFY(m_wizard->previewHTML().contains(QStringLiteral("BACKGROUND=\"%1\"").arg(stored)));
        // The picture covers the silver page.
        const QImage shown = paintedPreview();
        QCOMPARE(shown.size(), QSize(TfrmStyleWiz::PreviewWidth, TfrmStyleWiz::PreviewHeight));
        // near() instead of equality, because the picture went through JPEG.
        QVERIFY2(near(shown.pixelColor(5, 215), picture), qPrintable(shown.pixelColor(5, 215).name()));

        // A cancelled chooser changes nothing; Clear Image takes it away.
        click("spdImgFile");
        QCOMPARE(pictureEdit()->text(), stored);
        click("butClear");
        QCOMPARE(m_wizard->currentStyle().Background, QString());
        QVERIFY(!m_wizard->previewHTML().contains(QLatin1String("BACKGROUND")));
        QVERIFY(m_prompt->questions.isEmpty());
    }

    void livePreviewFollowsEachColour_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("shows");
        QTest::newRow("background") << "pnlBack"
                                    << " BGCOLOR=\"3366CC\"";
        QTest::newRow("document text") << "pnlDoc"
                                       << "<FONT COLOR=\"3366CC\"> Document Text";
        QTest::newRow("standard link") << "pnlStandard"
                                       << "<FONT COLOR=\"3366CC\"> Standard Link";
        QTest::newRow("active link") << "pnlActive"
                                     << "<FONT COLOR=\"3366CC\"> Active Link";
        QTest::newRow("visited link") << "pnlVisited"
                                      << "<FONT COLOR=\"3366CC\"> Visited Link";
    }
    void livePreviewFollowsEachColour()
    {
        QFETCH(QString, panel);
        QFETCH(QString, shows);
        const QColor chosen(0x33, 0x66, 0xCC);
        click("NextButt");
        // Waits for the first page to load and paint before anything changes, so the later grab
        // shows the updated page.
        QVERIFY(!paintedPreview().isNull());
        const QString before = m_wizard->previewHTML();
        // Cancelling the colour dialog changes nothing.
        click(qPrintable(panel));
        QCOMPARE(m_wizard->previewHTML(), before);
        QVERIFY(!m_wizard->stylesChanged());

        m_prompt->colours.enqueue(chosen);
        click(qPrintable(panel));
        QVERIFY(m_wizard->stylesChanged());
        QCOMPARE(child<QWidget>(qPrintable(panel))->property("colour").value<QColor>(), chosen);
        QVERIFY2(m_wizard->previewHTML().contains(shows), qPrintable(m_wizard->previewHTML()));
        // Each change also writes the preview HTML to PreviewCopyPath, byte for byte the Latin-1
        // form of previewHTML().
        QCOMPARE(test::ReadTestFile(PreviewCopyPath()), m_wizard->previewHTML().toLatin1());
        const QImage shown = paintedPreview();
        // Only the background panel reaches the sampled pixel; the text and link colours leave it
        // at the default silver.
        if (panel == QLatin1String("pnlBack"))
            QCOMPARE(shown.pixelColor(5, 215), chosen);
        else
            QCOMPARE(shown.pixelColor(5, 215), QColor(192, 192, 192));
    }

    void cancelAfterChangesDiscardsThem_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "button";
        QTest::newRow("close box") << "close";
        QTest::newRow("Escape") << "escape";
    }
    void cancelAfterChangesDiscardsThem()
    {
        QFETCH(QString, how);
        const QByteArray before = fileBytes();
        modifyStyle(0);
        typeName(QStringLiteral("Changed"));
        click("BackButt");
        selectRow(1);
        click("spbUp");
        QVERIFY(m_wizard->stylesChanged());
        if (how == QLatin1String("button"))
            click("CancelButt");
        else if (how == QLatin1String("close"))
            m_wizard->close();
        else
            QTest::keyClick(list(), Qt::Key_Escape);
        QVERIFY(!m_wizard->isVisible());
        // Whichever way it closes, the wizard is rejected, asks no confirming question and leaves
        // the file as it was, despite a rename and a move.
        QCOMPARE(m_wizard->result(), int(QDialog::Rejected));
        QVERIFY(m_prompt->questions.isEmpty());
        QCOMPARE(fileBytes(), before);
    }

    void aStyleListThatCannotBeSavedKeepsTheWizardOpen()
    {
        // A folder where the file should be: the write fails.
        QFile::remove(StylesFile());
        // A folder at the file's path makes the write fail.
        QVERIFY(QDir().mkpath(StylesFile()));
        click("NextButt");
        typeName(QStringLiteral("Kept"));
        click("FinishButt");
        QCOMPARE(m_prompt->questions.size(), 1);
        const ScriptedPrompt::Question &error = m_prompt->questions.last();
        QCOMPARE(error.kind, PromptKind::Error);
        // The template is filled with an empty argument and matched as a prefix, so any text after
        // it stays out of the comparison.
        QVERIFY2(error.text.startsWith(LoadStr(9153).arg(QString())), qPrintable(error.text));
        QVERIFY(m_wizard->isVisible());
        // A failed write does not add the style to the wizard's list or clear the name, so the
        // next Finish can try again.
        QCOMPARE(m_wizard->wizardStyles().size(), 3);
        QCOMPARE(nameEdit()->text(), QStringLiteral("Kept"));

        // Once the file can be written, the next Finish adds the style once.
        QVERIFY(QDir().rmdir(StylesFile()));
        click("FinishButt");
        QVERIFY(!m_wizard->isVisible());
        // The second Finish adds the style once: three stored plus Kept.
        QCOMPARE(fileStyles().size(), 4);
        QCOMPARE(fileStyles().last().Name, QStringLiteral("Kept"));
    }

    void helpAsksForItsTopic()
    {
        QSignalSpy help(m_wizard.get(), &TfrmStyleWiz::helpRequested);
        click("butHelp");
        QTest::keyClick(m_wizard.get(), Qt::Key_F1);
        // The button and F1 each emit helpRequested once with topic 31, and neither closes the
        // wizard.
        QCOMPARE(help.size(), 2);
        QCOMPARE(help.at(0).at(0).toInt(), 31);
        QCOMPARE(help.at(1).at(0).toInt(), 31);
        QVERIFY(m_wizard->isVisible());
    }
};

QTEST_MAIN(TestStyleWizard)
#include "tst_stylewizard.moc"
