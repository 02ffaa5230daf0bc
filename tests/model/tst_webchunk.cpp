/*
 * Checks the block records on their own, without any window. Blocks from NewChunk carry the
 * palette's starting values while TWebChunk::blank ones stay empty, and each kind holds one
 * details record. Palette brick names map to kinds by exact match, and a cleared PageState drops
 * its blocks and its title but keeps its file name and change mark.
 */
#include "model/pagestate.h"
#include "model/webchunk.h"

#include <QTest>

using namespace velmora;

class TestWebChunk : public QObject
{
    Q_OBJECT

private slots:
    void newBlocksCarryTheirDefaults()
    {
        QCOMPARE(NewChunk(bkLink)->Link()->URL, QString("http://"));
        QCOMPARE(NewChunk(bkImage)->Image()->LinkURL, QString("http://"));
        QCOMPARE(NewChunk(bkHeading)->Heading()->Size, QString("1 (Largest)"));
        const auto line = NewChunk(bkLine);
        QCOMPARE(line->Line()->Thickness, QString("6 (Thickest)"));
        QVERIFY(line->Line()->Width.isEmpty());
        QVERIFY(NewChunk(bkPara)->Para()->Text.isEmpty());
        // Blank records (what the document reader starts from) have none.
        QVERIFY(TWebChunk::blank(bkLink)->Link()->URL.isEmpty());
    }

    void exactlyOneDetailsRecord()
    {
        // Every kind from 0 up to BlockKindCount is tried, and the six null tests add up to the
        // number of records a block holds.
        for (int kind = 0; kind < BlockKindCount; ++kind) {
            const auto chunk = NewChunk(TBlockKind(kind));
            QCOMPARE(int(chunk->Kind()), kind);
            const int records = (chunk->Para() != nullptr) + (chunk->Link() != nullptr)
                                + (chunk->Image() != nullptr) + (chunk->Heading() != nullptr)
                                + (chunk->Email() != nullptr) + (chunk->Line() != nullptr);
            QCOMPARE(records, 1);
            QVERIFY(chunk->HTML.isEmpty());
        }
    }

    void kindOfPaletteIsExact()
    {
        // Names must match exactly: a different case or an empty name gives -1.
        QCOMPARE(KindOfPalette("imgBrPara"), 0);
        QCOMPARE(KindOfPalette("imgBrLine"), 5);
        QCOMPARE(KindOfPalette("imgbrpara"), -1);
        QCOMPARE(KindOfPalette(""), -1);
        QCOMPARE(PaletteBrickName(2), QString("imgBrImage"));
    }

    void clearPageKeepsNameAndChangeMark()
    {
        PageState page;
        for (int i = 0; i < 20; ++i)
            page.BlockList.push_back(NewChunk(bkPara));
        // A selection and a title are set first, so the clear can be seen resetting them to -1 and
        // to the standard title.
        page.CurrentIndex = 3;
        page.PageTitle = "Mine";
        page.DocFileName = "/x/Index.qmp";
        page.DocumentChanged = true;
        page.ClearPage();
        QVERIFY(page.BlockList.empty());
        QCOMPARE(page.CurrentIndex, -1);
        QCOMPARE(page.CurrentChunk(), nullptr);
        QCOMPARE(page.PageTitle, QString("Quomar Velmora Version 1.0 Document"));
        QCOMPARE(page.DocFileName, QString("/x/Index.qmp"));
        QVERIFY(page.DocumentChanged);
    }
};

QTEST_GUILESS_MAIN(TestWebChunk)
#include "tst_webchunk.moc"
