/*
 * Checks LoadStr, which maps numeric ids to interface texts. The tests look for exact texts at
 * chosen ids, a non-empty text for every id in the numbered ranges, and an empty text for ids
 * outside them. They also open the resource ":/strings/strings.json" directly and walk every value
 * in it, looking for doubled apostrophes, common misspellings and a leading apostrophe, so those
 * checks reach entries no other row names.
 */
#include "base/stringtable.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace velmora;

class TestStringTable : public QObject
{
    Q_OBJECT

private slots:
    // Texts are stored exactly as the interface shows them: leading blanks
    // and double blanks included.
    void textIsExact_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        // The comparison is exact, so the "&" markers, leading or trailing blanks and double
        // blanks must all be in the table as shown.
        QTest::newRow("0 next") << 0 << "Next >&>";
        QTest::newRow("1 back") << 1 << "&<< Back";
        QTest::newRow("13 left") << 13 << "Left";
        QTest::newRow("15 right") << 15 << "Right";
        QTest::newRow("17 thickest") << 17 << "6 (Thickest)";
        QTest::newRow("28 smallest") << 28 << "6 (Smallest)";
        QTest::newRow("30 apostrophe") << 30 << "Don't show this screen again.";
        QTest::newRow("31 none") << 31 << "[None]";
        QTest::newRow("32 font") << 32 << "Arial";
        QTest::newRow("104 default title") << 104 << "Quomar Velmora Version 1.0 Document";
        QTest::newRow("204 trailing blank") << 204 << "Connecting to ";
        QTest::newRow("205 apostrophe") << 205 << "Couldn't change to the specified directory.";
        QTest::newRow("212 two blanks")
            << 212 << "Couldn't log in.  Please check that the Login and Password are correct.";
        QTest::newRow("503 two blanks") << 503 << "To add a style to your list, click  NEXT.";
        QTest::newRow("625 question")
            << 625 << "Please enter the name of your GeoCities neighbourhood: (e.g. SoHo/Studios)";
        QTest::newRow("699 wizard caption") << 699 << "Edit WWW Server List Wizard";
        QTest::newRow("1101 alert")
            << 1101
            << "If you make changes to your HTML directly, they will appear in your Web Page. "
               "However, if you move back to 'Build Your Page', these changes will be lost.";
        QTest::newRow("5002 leading blank") << 5002 << " WWW Server to Upload to:";
        QTest::newRow("5008 choose text")
            << 5008
            << "You can choose a pre-designed page template below, or skip straight to 'build your "
               "page' and design your page from scratch.  (You can change any page, any time, by "
               "moving WebBlocks.)";
        QTest::newRow("5019 trailing blank")
            << 5019
            << "You can align this block of text to the left, center or right of the page. Just "
               "enter your paragraph text in the field below. ";
        QTest::newRow("5054 preview text")
            << 5054
            << "Click the Web tab to preview your page.  You can change the look by returning to "
               "'Build Your Page', or click on HTML to see the code Quomar Velmora has created.  "
               "If you know HTML, you can change the code to change your page.  If not - learn it "
               "right here!";
        QTest::newRow("5065 menu") << 5065 << "Save &As";
        QTest::newRow("5072 menu") << 5072 << "&About";
        QTest::newRow("5077 trailing blank") << 5077 << "Click the logo to visit ";
        QTest::newRow("5082 forbidden characters")
            << 5082 << "A Web Page name cannot contain any of the following characters : \\/:*?\"<>|";
        QTest::newRow("5084 editor") << 5084
                                     << "Quomar Velmora was unable to communicate with Quomar "
                                        "Professional 4. Please re-start both programs.";
    }

    void textIsExact()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        QCOMPARE(LoadStr(id), text);
    }

    void everyNumberedRangeIsFilled()
    {
        // Each pair is an inclusive range of ids; {699, 699} covers a single id.
        const QList<QPair<int, int>> ranges
            = {{0, 35},    {100, 104},   {200, 212},   {500, 525},   {600, 629},  {699, 699},
               {700, 702}, {1000, 1004}, {1100, 1103}, {1200, 1202}, {5000, 5085}};
        for (const auto &[first, last] : ranges) {
            // The id is the failure message, so a gap is named directly.
            for (int id = first; id <= last; ++id)
                QVERIFY2(!LoadStr(id).isEmpty(), qPrintable(QString::number(id)));
        }
    }

    // No text shows the doubled apostrophes or misspellings a reader would
    // stumble over.
    void everyTextReadsAsItShould()
    {
        QFile file(QStringLiteral(":/strings/strings.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
        // The count guards against a missing or unparsable resource. Such a file would give an
        // empty object, and the loop below would then pass without checking anything.
        QVERIFY(table.size() > 300);
        // The match ignores case. "this this" catches a doubled word, and "''" catches a doubled
        // apostrophe.
        const QStringList stumbles
            = {QStringLiteral("''"),        QStringLiteral("smaler"),    QStringLiteral("seperat"),
               QStringLiteral("backround"), QStringLiteral("this this"), QStringLiteral("tutorial creating")};
        for (auto entry = table.begin(); entry != table.end(); ++entry) {
            const QString text = entry.value().toString();
            for (const QString &stumble : stumbles)
                QVERIFY2(!text.contains(stumble, Qt::CaseInsensitive),
                         qPrintable(entry.key() + QStringLiteral(": ") + text));
            // A text may not begin with an apostrophe either.
            QVERIFY2(!text.startsWith(u'\''), qPrintable(entry.key() + QStringLiteral(": ") + text));
        }
    }

    // The save tip names the file web servers look for.
    void saveTipAdvisesIndexHtml()
    {
        QVERIFY(LoadStr(701).contains(QLatin1String("'index.html'")));
        // Ids 30 and 1103 must hold the same text.
        QCOMPARE(LoadStr(30), LoadStr(1103));
    }

    void missingNumberGivesEmptyText()
    {
        // Id 36 is one past the range 0–35 above, while -1 and 99999 lie outside every range.
        QCOMPARE(LoadStr(36), QString());
        QCOMPARE(LoadStr(-1), QString());
        QCOMPARE(LoadStr(99999), QString());
    }
};

QTEST_GUILESS_MAIN(TestStringTable)
#include "tst_stringtable.moc"
