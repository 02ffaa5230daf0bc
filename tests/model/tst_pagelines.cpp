// Where the page breaks lines, as the build column draws it: blocks share a
// line unless the one before has "new line after" pressed or either stands
// on lines of its own in the page's markup.
#include "model/pagelines.h"
#include "model/webchunk.h"

#include <QTest>

using namespace velmora;

Q_DECLARE_METATYPE(velmora::TWebChunk::Details)

class TestPageLines : public QObject
{
    Q_OBJECT

private slots:
    void sharesLine_data()
    {
        using D = TWebChunk::Details;
        QTest::addColumn<D>("before");
        QTest::addColumn<D>("after");
        QTest::addColumn<bool>("shares");
        const TBlockPara text{"a", AlignNone, 0};
        const TBlockPara textThenNewLine{"a", AlignNone, 1};
        const TBlockPara centred{"a", AlignCenter, 0};
        TBlockImage picture;
        TBlockImage centredPicture;
        centredPicture.Align = AlignCenter;
        TBlockImage pictureOnTheLeft;
        pictureOnTheLeft.Align = AlignLeft;
        TBlockLink aligned;
        aligned.Align = AlignRight;
        TBlockEmail email;

        QTest::newRow("text, picture") << D(text) << D(picture) << true;
        QTest::newRow("picture, text") << D(picture) << D(text) << true;
        QTest::newRow("picture on the left, text") << D(pictureOnTheLeft) << D(text) << true;
        QTest::newRow("link, e-mail") << D(TBlockLink{}) << D(email) << true;
        QTest::newRow("new line after") << D(textThenNewLine) << D(picture) << false;
        QTest::newRow("picture, new line after")
            << D(TBlockImage{{}, {}, {}, {}, {}, 0, 1}) << D(text) << false;
        QTest::newRow("after a heading") << D(TBlockHeading{}) << D(text) << false;
        QTest::newRow("before a heading") << D(text) << D(TBlockHeading{}) << false;
        QTest::newRow("before a line") << D(text) << D(TBlockLine{}) << false;
        QTest::newRow("after an aligned paragraph") << D(centred) << D(text) << false;
        QTest::newRow("before an aligned link") << D(text) << D(aligned) << false;
        QTest::newRow("before a centred picture") << D(text) << D(centredPicture) << false;
    }
    void sharesLine()
    {
        QFETCH(TWebChunk::Details, before);
        QFETCH(TWebChunk::Details, after);
        QFETCH(bool, shares);
        QCOMPARE(SharesLine(TWebChunk(before), TWebChunk(after)), shares);
    }

    // A block the user adds starts with "new line after" as asked; a Line
    // has no such button. The palette's other defaults stay.
    void newBlockWithNewLineAfter()
    {
        for (const bool newLine : {true, false}) {
            QCOMPARE(NewChunk(bkPara, newLine)->Para()->NewLine, newLine);
            QCOMPARE(NewChunk(bkLink, newLine)->Link()->NewLine, newLine);
            QCOMPARE(NewChunk(bkImage, newLine)->Image()->NewLine, newLine);
            QCOMPARE(NewChunk(bkEmail, newLine)->Email()->NewLine, newLine);
            QCOMPARE(NewChunk(bkHeading, newLine)->Heading()->NewLine, newLine);
            QCOMPARE(NewChunk(bkLink, newLine)->Link()->URL, DefaultURL);
            QCOMPARE(*NewChunk(bkLine, newLine)->Line(), *NewChunk(bkLine)->Line());
        }
        QCOMPARE(NewChunk(bkPara)->Para()->NewLine, 0);
    }
};

QTEST_GUILESS_MAIN(TestPageLines)
#include "tst_pagelines.moc"
