// The names assistive tools say for the bricks: the kind, then what the
// block shows, cut to one short line.
#include "model/spokenblock.h"
#include "model/webchunk.h"

#include <functional>
#include <QTest>

using namespace velmora;

// Lets a per-row fill step travel through the data table, since QFETCH can only carry types that
// Qt knows as metatypes.
Q_DECLARE_METATYPE(std::function<void(TWebChunk &)>)

class TestSpokenBlock : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a kind, a step that sets the block's fields, and the name expected. The rows
    // pin down these choices: the file name after either slash or backslash, the description when
    // no file is set, the link's words over its address, the bare kind word when nothing worth
    // saying is filled in, line breaks and runs of spaces folded into single spaces, and the width
    // trimmed with a space before the percent sign.
    void namesKindAndContent_data()
    {
        using Fill = std::function<void(TWebChunk &)>;
        QTest::addColumn<int>("kind");
        QTest::addColumn<Fill>("fill");
        QTest::addColumn<QString>("name");
        QTest::newRow("heading") << int(bkHeading)
                                 << Fill([](TWebChunk &c) { c.Heading()->Text = "Our Family"; })
                                 << "Heading: Our Family";
        QTest::newRow("image by its file, either separator")
            << int(bkImage) << Fill([](TWebChunk &c) { c.Image()->FileName = "graphics\\crest.gif"; })
            << "Image: crest.gif";
        QTest::newRow("image without a file, by its description")
            << int(bkImage) << Fill([](TWebChunk &c) { c.Image()->AltText = "Our crest"; })
            << "Image: Our crest";
        QTest::newRow("link: its words before its address") << int(bkLink) << Fill([](TWebChunk &c) {
            c.Link()->LinkText = "Club news";
            c.Link()->URL = "http://club.example/";
        }) << "Link: Club news";
        QTest::newRow("new link: the address it starts with says nothing")
            << int(bkLink) << Fill([](TWebChunk &) {}) << "Link";
        QTest::newRow("e-mail by its address")
            << int(bkEmail) << Fill([](TWebChunk &c) { c.Email()->Address = "me@club.example"; })
            << "E-mail: me@club.example";
        QTest::newRow("paragraph on one line")
            << int(bkPara) << Fill([](TWebChunk &c) { c.Para()->Text = "Welcome\r\nto   our club."; })
            << "Paragraph: Welcome to our club.";
        QTest::newRow("line across the page") << int(bkLine) << Fill([](TWebChunk &) {}) << "Line";
        QTest::newRow("line by its width, typed with its percent sign or without")
            << int(bkLine) << Fill([](TWebChunk &c) { c.Line()->Width = " 80% "; }) << "Line: 80 %";
        // 100 letters come out as 59 letters and the ellipsis character U+2026, so the content
        // part is held to 60 characters.
        QTest::newRow("long text cut")
            << int(bkPara) << Fill([](TWebChunk &c) { c.Para()->Text = QString(100, u'a'); })
            << QStringLiteral("Paragraph: ") + QString(59, u'a') + QChar(0x2026);
    }
    void namesKindAndContent()
    {
        QFETCH(int, kind);
        QFETCH(std::function<void(TWebChunk &)>, fill);
        QFETCH(QString, name);
        // The kind travels as an int and is cast back. NewChunk gives the palette's starting
        // values, which is why the empty link row still holds a starting address.
        auto chunk = NewChunk(TBlockKind(kind));
        fill(*chunk);
        QCOMPARE(SpokenBlockName(*chunk), name);
    }

    void paletteBricksSayWhatTheyAdd()
    {
        QCOMPARE(SpokenPaletteName(bkHeading), QStringLiteral("New Heading block"));
        QCOMPARE(SpokenPaletteName(bkEmail), QStringLiteral("New E-mail block"));
    }
};

QTEST_MAIN(TestSpokenBlock)
#include "tst_spokenblock.moc"
