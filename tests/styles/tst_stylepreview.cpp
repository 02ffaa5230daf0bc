// The page the style wizard shows a style on, and the colours of a style.
#include "styles/stylechunk.h"
#include "styles/stylepreview.h"

#include <QTest>

using namespace velmora;

class TestStylePreview : public QObject
{
    Q_OBJECT

private slots:
    void pageWithEachColourNamedByItsLabel_data();
    void pageWithEachColourNamedByItsLabel();
    void coloursKeepRedInTheLowestByte();
};

void TestStylePreview::pageWithEachColourNamedByItsLabel_data()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("bodyTag");
    // The background argument, not the style's own field, becomes the BACKGROUND attribute,
    // written as given with its backslash.
    QTest::newRow("with a picture, written as stored")
        << "backgrnd\\Waves.JPG"
        << "<BODY BACKGROUND=\"backgrnd\\Waves.JPG\" BGCOLOR=\"C0C0C0\" TEXT=\"000000\" LINK=\"0000FF\" "
           "ALINK=\"FF0000\" VLINK=\"FF8000\">";
    // An empty background leaves the attribute out altogether.
    QTest::newRow("without") << ""
                             << "<BODY BGCOLOR=\"C0C0C0\" TEXT=\"000000\" LINK=\"0000FF\" ALINK=\"FF0000\" "
                                "VLINK=\"FF8000\">";
}

void TestStylePreview::pageWithEachColourNamedByItsLabel()
{
    QFETCH(QString, background);
    QFETCH(QString, bodyTag);
    TStyleChunk style = NewStyle();
    style.Name = QStringLiteral("Ocean");
    style.Background = QStringLiteral("ignored: the field's text counts");
    // Each colour is written as six hex digits that start with the lowest byte as red, so this
    // value reads FF8000.
    style.VisitedColor = 0x0080FF;  // red 255, green 128, blue 0
    // Lines end in a carriage return and a line feed, the last line without one, and the other
    // colours are those NewStyle gives.
    const QString expected = "<HTML>\r\n" + bodyTag
                             + "\r\n"
                               "<CENTER><BOLD>\r\n"
                               "<P><BR><FONT COLOR=\"000000\"> Document Text </FONT>\r\n"
                               "<P> <FONT COLOR=\"0000FF\"> Standard Link </FONT>\r\n"
                               "<P> <FONT COLOR=\"FF0000\"> Active Link </FONT>\r\n"
                               "<P> <FONT COLOR=\"FF8000\"> Visited Link </FONT>\r\n"
                               "</CENTER></BOLD>\r\n"
                               "</BODY>\r\n"
                               "</HTML>";
    QCOMPARE(StylePreviewHTML(style, background), expected);
}

void TestStylePreview::coloursKeepRedInTheLowestByte()
{
    const TStyleChunk style = NewStyle();
    // StyleColour takes red from the lowest byte, green from the next and blue from the third, and
    // StyleColourValue packs them back the same way.
    QCOMPARE(StyleColour(style.BgColor), QColor(192, 192, 192));
    QCOMPARE(StyleColour(style.LinkColor), QColor(0, 0, 255));
    QCOMPARE(StyleColour(style.VisitedColor), QColor(255, 0, 255));
    QCOMPARE(StyleColour(0x0080FF), QColor(255, 128, 0));
    QCOMPARE(StyleColourValue(QColor(255, 128, 0)), quint32(0x0080FF));
    // A system colour paints with its low bytes.
    QCOMPARE(StyleColour(0x8000000F), QColor(15, 0, 0));
}

QTEST_MAIN(TestStylePreview)
#include "tst_stylepreview.moc"
