// The style list of the preview stage.
#include "model/pagedocument.h"
#include "model/pagehistory.h"
#include "styles/stylefile.h"
#include "styles/ui/stylepicker.h"
#include "support/standins/scriptedprompt.h"
#include "support/testsupport.h"

#include <QBuffer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace velmora;

namespace {

// Only the name and the colours are set; the background path keeps what TStyleChunk starts with.
TStyleChunk style(const QString &name, quint32 bg)
{
    TStyleChunk s;
    s.Name = name;
    s.BgColor = bg;
    s.TextColor = 0x000000;
    s.LinkColor = 0xFF0000;
    s.ActiveColor = 0x0000FF;
    s.VisitedColor = 0x800080;
    return s;
}

// The file a list of styles makes.
QByteArray styleFileBytes(const QList<TStyleChunk> &styles)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteStyles(buffer, styles);
    return buffer.data();
}

}  // namespace

class TestStylePicker : public QObject
{
    Q_OBJECT

private slots:
    void listsNoneThenTheStylesInSixColumns();
    void damagedFileKeepsTheStylesBeforeItAndSaysSoOnce_data();
    void damagedFileKeepsTheStylesBeforeItAndSaysSoOnce();
    void onlyTheUsersChoiceCounts();
    void followsThePageAndChoosesItsStyle();
    void manyStylesScrollSidewaysWithEveryRowInView();
};

void TestStylePicker::listsNoneThenTheStylesInSixColumns()
{
    test::TempHome home;
    QList<TStyleChunk> styles;
    for (int i = 0; i < 13; ++i)
        styles.append(style(QStringLiteral("Style %1").arg(i), 0xFFFFFF));
    const QString path = home.path(QStringLiteral("Styles.data"));
    test::WriteTestFile(path, styleFileBytes(styles));

    ScriptedPrompt prompt;
    StyleCatalog catalog;
    StylePicker picker(catalog);
    picker.resize(600, 80);
    // A good file loads with an empty message and asks the user nothing, and ShowStyles then fills
    // the list from the catalog.
    QCOMPARE(picker.LoadStyles(path), QString());
    picker.ShowStyles();
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QVERIFY(prompt.questions.isEmpty());
    QCOMPARE(picker.objectName(), QStringLiteral("lstStyles"));
    // Entry 0 is [None] and entry i is style i - 1, so 13 styles make 14 entries, and nothing is
    // marked until a choice is made.
    QCOMPARE(picker.count(), 14);
    QCOMPARE(picker.item(0)->text(), QStringLiteral("[None]"));
    QCOMPARE(picker.item(13)->text(), QStringLiteral("Style 12"));
    QCOMPARE(picker.selectedEntry(), -1);
    QVERIFY(!picker.selectedStyle());

    // Entries run down a column and on into the next; six columns fit.
    const QRect first = picker.visualItemRect(picker.item(0));
    const QRect second = picker.visualItemRect(picker.item(1));
    QCOMPARE(second.left(), first.left());
    QVERIFY(second.top() > first.top());
    // Six columns share the visible width.
    QCOMPARE(picker.gridSize().width(), picker.viewport()->width() / StylePicker::Columns);
    // With rows entries to a column, entry number rows is the first of the second column, which
    // starts one grid width in.
    const int rows = picker.viewport()->height() / picker.gridSize().height();
    QVERIFY(rows >= 2);
    QCOMPARE(picker.visualItemRect(picker.item(rows)).left(), picker.gridSize().width());

    // Entry 2 is the second style, Style 1, while entry 0 chooses no style.
    picker.selectEntry(2);
    QCOMPARE(picker.selectedStyle()->Name, QStringLiteral("Style 1"));
    QCOMPARE(picker.selectedText(), QStringLiteral("Style 1"));
    picker.selectEntry(0);
    QVERIFY(!picker.selectedStyle());
    // Names match in any letter case; an unknown name returns false and leaves the mark where it
    // was.
    QVERIFY(picker.SelectStyleByName(QStringLiteral("sTYLE 12")));
    QCOMPARE(picker.selectedEntry(), 13);
    QVERIFY(!picker.SelectStyleByName(QStringLiteral("Gone")));
    QCOMPARE(picker.selectedEntry(), 13);
}

void TestStylePicker::damagedFileKeepsTheStylesBeforeItAndSaysSoOnce_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("styles");
    QTest::addColumn<bool>("told");
    // Two styles whose background colours are written as clBlue and clYellow, so one changed byte
    // in the second spoils only that style.
    const QByteArray two
        = styleFileBytes({style(QStringLiteral("Sea"), 0xFF0000), style(QStringLiteral("Sun"), 0x00FFFF)});
    QByteArray badColour = two;
    badColour.replace("clYellow", "clYelloo");  // the second style's background
    QTest::newRow("bad colour") << badColour << 1 << true;
    // Three bytes off the end cut into the second style and keep the first.
    QTest::newRow("cut short") << two.left(two.size() - 3) << 1 << true;
    QTest::newRow("missing") << QByteArray() << 0 << false;
    // Fewer bytes than the count load nothing and, like a missing file, raise no question.
    QTest::newRow("shorter than the count") << QByteArray("\x01\x00", 2) << 0 << false;
}

void TestStylePicker::damagedFileKeepsTheStylesBeforeItAndSaysSoOnce()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, styles);
    QFETCH(bool, told);
    test::TempHome home;
    const QString path = home.path(QStringLiteral("Styles.data"));
    // Every row but missing writes its bytes, so only that row has no file.
    if (!bytes.isEmpty() || QTest::currentDataTag() != QLatin1String("missing"))
        test::WriteTestFile(path, bytes);
    ScriptedPrompt prompt;
    StyleCatalog catalog;
    StylePicker picker(catalog);
    const QString message = picker.LoadStyles(path);
    picker.ShowStyles();
    QCOMPARE(catalog.Styles.size(), styles);
    // The list holds one more entry than the catalog, for [None], and a damaged file puts exactly
    // one question, whose text is the message LoadStyles returned.
    QCOMPARE(picker.count(), styles + 1);
    QCOMPARE(prompt.questions.size(), told ? 1 : 0);
    if (told) {
        QCOMPARE(prompt.questions.first().text, message);
        QVERIFY(!message.isEmpty());
    }
}

void TestStylePicker::onlyTheUsersChoiceCounts()
{
    test::TempHome home;
    StyleCatalog catalog;
    StylePicker picker(catalog);
    catalog.Styles = {style(QStringLiteral("Sea"), 0xFF0000), style(QStringLiteral("Sun"), 0x00FFFF)};
    picker.resize(600, 80);
    picker.ShowStyles();
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QSignalSpy clicked(&picker, &StylePicker::styleClicked);
    // Choices made in code emit no styleClicked; only a mouse click or a key press from the user
    // does.
    picker.selectEntry(1);
    picker.SelectStyleByName(QStringLiteral("Sun"));
    QCOMPARE(clicked.size(), 0);

    QTest::mouseClick(picker.viewport(), Qt::LeftButton, {}, picker.visualItemRect(picker.item(1)).center());
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(picker.selectedStyle()->Name, QStringLiteral("Sea"));
    // The down arrow moves from Sea to Sun and counts as a second user choice.
    QTest::keyClick(&picker, Qt::Key_Down);
    QCOMPARE(clicked.size(), 2);
    QCOMPARE(picker.selectedStyle()->Name, QStringLiteral("Sun"));
}

void TestStylePicker::followsThePageAndChoosesItsStyle()
{
    test::TempHome home;
    StyleCatalog catalog;
    catalog.Styles = {style(QStringLiteral("Sea"), 0xFF0000), style(QStringLiteral("Sun"), 0x00FFFF)};
    PageDocument page;
    StylePicker picker(catalog);
    // showPage ties the picker to the page, so changes to the page's style move the mark without
    // any call on the picker.
    picker.showPage(page);
    picker.resize(600, 80);
    picker.ShowStyles();
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QCOMPARE(picker.selectedEntry(), -1);

    // The page's style, however it comes, is the one marked.
    page.adoptStyle(QStringLiteral("sun"));
    QCOMPARE(picker.selectedEntry(), 2);
    page.setStyle(QStringLiteral("Sea"));
    QCOMPARE(picker.selectedEntry(), 1);
    picker.ShowStyles();
    QCOMPARE(picker.selectedEntry(), 1);

    // The user's choice is the page's style, a step that can be undone; the
    // page's own style chosen again changes nothing and says so.
    QSignalSpy again(&picker, &StylePicker::styleChosenAgain);
    QTest::mouseClick(picker.viewport(), Qt::LeftButton, {}, picker.visualItemRect(picker.item(2)).center());
    // The click stores the catalog's spelling and marks the page modified; undoing it puts Sea
    // back and moves the mark with it.
    QCOMPARE(page.styleName(), QStringLiteral("Sun"));
    QVERIFY(page.isModified());
    QTest::mouseClick(picker.viewport(), Qt::LeftButton, {}, picker.visualItemRect(picker.item(2)).center());
    QCOMPARE(again.size(), 1);
    page.history().undo();
    QCOMPARE(page.styleName(), QStringLiteral("Sea"));
    QCOMPARE(picker.selectedEntry(), 1);
}

void TestStylePicker::manyStylesScrollSidewaysWithEveryRowInView()
{
    test::TempHome home;
    StyleCatalog catalog;
    StylePicker picker(catalog);
    // Forty long names in a window 40 pixels high overflow six columns, so the list must scroll
    // sideways.
    for (int i = 0; i < 40; ++i)
        catalog.Styles.append(style(QStringLiteral("A rather long style name %1").arg(i), 0xFFFFFF));
    picker.resize(420, 40);
    picker.ShowStyles();
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QVERIFY(picker.horizontalScrollBar()->isVisible());
    // The last name has two digits, as long as any, and the grid must be wider than its text.
    const int longest = picker.fontMetrics().horizontalAdvance(picker.item(40)->text());
    QVERIFY(picker.gridSize().width() > longest);
    // No entry may be cut off at the top or bottom of the viewport, however low the window.
    for (int i = 0; i < picker.count(); ++i) {
        const QRect rect = picker.visualItemRect(picker.item(i));
        QVERIFY2(rect.top() >= 0 && rect.bottom() < picker.viewport()->height(),
                 qPrintable(picker.item(i)->text()));
    }
    // The chosen entry is scrolled into view.
    picker.selectEntry(40);
    QVERIFY(picker.viewport()->rect().contains(picker.visualItemRect(picker.item(40))));

    // Back to a few short names: no scroll bar, six columns.
    catalog.Styles = {style(QStringLiteral("Sea"), 0xFF0000)};
    picker.ShowStyles();
    // The scroll bar is given time to hide, so the check waits instead of testing at once.
    QTRY_VERIFY(!picker.horizontalScrollBar()->isVisible());
    QCOMPARE(picker.gridSize().width(), picker.viewport()->width() / StylePicker::Columns);
}

QTEST_MAIN(TestStylePicker)
#include "tst_stylepicker.moc"
