// The page's history: every kind of step undone and redone gives back the
// page byte for byte as the document writer writes it; typing is one step
// per field visit; the changed mark follows the saved state; steps that
// change no document, and steps whose change is gone, are handled as the
// Edit menu needs.

#include "base/stringtable.h"
#include "documents/documentformat.h"
#include "model/pagecommand.h"
#include "model/pagedocument.h"
#include "model/pagehistory.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

using namespace velmora;

namespace {

// The page as a document file holds it.
QByteArray documentBytes(const PageDocument &document)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!WriteDocument(buffer, document.styleName(), document.title(), document.blocks()))
        qFatal("the page was not written");
    return bytes;
}

std::unique_ptr<TWebChunk> paragraph(const QString &text)
{
    auto chunk = NewChunk(bkPara);
    chunk->Para()->Text = text;
    return chunk;
}

// A page of a heading, a paragraph, an image and a link, as a file gives
// it: unchanged, with a title and a style.
void loadPage(PageDocument &document)
{
    PageDocument::Blocks blocks;
    auto heading = NewChunk(bkHeading);
    heading->Heading()->Text = QStringLiteral("Welcome");
    blocks.push_back(std::move(heading));
    blocks.push_back(paragraph(QStringLiteral("First words.")));
    auto image = NewChunk(bkImage);
    image->Image()->FileName = QStringLiteral("graphics\\sun.jpg");
    image->Image()->Width = QStringLiteral("120");
    blocks.push_back(std::move(image));
    blocks.push_back(NewChunk(bkLink));
    document.replacePage(std::move(blocks), QStringLiteral("My Page"));
    document.adoptStyle(QStringLiteral("Ocean"));
    document.setModified(false);
}

TBlockPara paragraphRecord(const PageDocument &document, int index)
{
    return *document.block(index)->Para();
}

// A step that changes what is on screen only (as an edit of the HTML text
// does), live while `live` says so.
class ScreenStep : public PageCommand
{
public:
    ScreenStep(const QString &text, const bool &live) : PageCommand(text), m_live(live) { }
    bool changesDocument() const override { return false; }
    bool isLive() const override { return m_live; }

private:
    const bool &m_live;
};

}  // namespace

class TestPageHistory : public QObject
{
    Q_OBJECT

private slots:
    void everyStepUndoneAndRedoneGivesBackTheBytes_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("name");
        QTest::newRow("add") << "add"
                             << "Add Paragraph";
        QTest::newRow("add two") << "add two"
                                 << "Add 2 Blocks";
        QTest::newRow("shred") << "shred"
                               << "Shred Paragraph";
        QTest::newRow("move down") << "move 0 3"
                                   << "Move Heading";
        QTest::newRow("move up") << "move 3 1"
                                 << "Move Link";
        QTest::newRow("typed text") << "type"
                                    << "Edit Paragraph";
        QTest::newRow("alignment") << "align"
                                   << "Align Paragraph";
        QTest::newRow("new line") << "newline"
                                  << "New Line after Paragraph";
        QTest::newRow("picture") << "picture"
                                 << "Change Picture";
        QTest::newRow("title") << "title"
                               << "Change Title";
        QTest::newRow("style") << "style"
                               << "Choose Style";
    }
    void everyStepUndoneAndRedoneGivesBackTheBytes()
    {
        QFETCH(QString, step);
        QFETCH(QString, name);
        PageDocument document;
        loadPage(document);
        PageHistory &history = document.history();
        const QByteArray before = documentBytes(document);

        const QStringList words = step.split(u' ');
        if (step == "add") {
            history.addBlock(1, paragraph("new"));
        } else if (step == "add two") {
            PageDocument::Blocks two;
            two.push_back(NewChunk(bkImage));
            two.push_back(NewChunk(bkLine));
            history.addBlocks(4, std::move(two));
        } else if (step == "shred") {
            history.shredBlock(1);
        } else if (words[0] == "move") {
            history.moveBlock(words[1].toInt(), words[2].toInt());
        } else if (step == "type" || step == "align" || step == "newline") {
            TBlockPara record = paragraphRecord(document, 1);
            if (step == "type")
                record.Text += " More words.";
            else if (step == "align")
                record.Align = AlignCenter;
            else
                record.NewLine = 1;
            const QString field = step == "type" ? "Text" : step == "align" ? "Align" : "NewLine";
            history.changeBlock(1, record, field, step == "type");
        } else if (step == "picture") {
            TBlockImage record = *document.block(2)->Image();
            record.FileName = QStringLiteral("graphics\\moon.gif");
            record.Height = QStringLiteral("40");
            record.Width = QStringLiteral("30");
            history.changePicture(2, record);
        } else if (step == "title") {
            history.setTitle(QStringLiteral("Another Title"));
        } else {
            history.setStyle(QStringLiteral("Plum"));
        }

        const QByteArray after = documentBytes(document);
        QVERIFY(after != before);
        QVERIFY(document.isModified());
        QCOMPARE(history.undoText(), name);
        QVERIFY(!history.canRedo());

        history.undo();
        QCOMPARE(documentBytes(document), before);
        QVERIFY(!document.isModified());
        QCOMPARE(history.redoText(), name);
        QVERIFY(!history.canUndo());

        history.redo();
        QCOMPARE(documentBytes(document), after);
        QVERIFY(document.isModified());
        history.undo();
        QCOMPARE(documentBytes(document), before);
    }

    // Steps undone in order and redone again, across kinds.
    void aRunOfStepsGoesBackAndForth()
    {
        PageDocument document;
        loadPage(document);
        PageHistory &history = document.history();
        QList<QByteArray> states{documentBytes(document)};
        history.addBlock(0, paragraph("top"));
        states << documentBytes(document);
        history.moveBlock(0, 4);
        states << documentBytes(document);
        TBlockPara record = paragraphRecord(document, 4);
        record.Text = "bottom";
        history.changeBlock(4, record, "Text", true);
        states << documentBytes(document);
        history.shredBlock(0);
        states << documentBytes(document);
        history.setTitle("Last");
        states << documentBytes(document);
        QCOMPARE(history.stepCount(), 5);

        for (int i = states.size() - 2; i >= 0; --i) {
            history.undo();
            QCOMPARE(documentBytes(document), states[i]);
        }
        for (int i = 1; i < states.size(); ++i) {
            history.redo();
            QCOMPARE(documentBytes(document), states[i]);
        }
    }

    void typingIsOneStepPerVisit()
    {
        PageDocument document;
        loadPage(document);
        PageHistory &history = document.history();
        const auto type = [&](int index, const QString &field, const QString &text) {
            TBlockPara record = paragraphRecord(document, index);
            if (field == "Text")
                record.Text = text;
            else
                record.Align = std::uint8_t(text.toInt());
            history.changeBlock(index, record, field, field == "Text");
        };

        for (const char *text : {"F", "Fi", "Fir"})
            type(1, "Text", text);
        QCOMPARE(history.stepCount(), 1);
        history.endTyping();  // the field was left and entered again
        type(1, "Text", "Firs");
        QCOMPARE(history.stepCount(), 2);
        // Clicks are steps each, even on the same button.
        type(1, "Align", "1");
        type(1, "Align", "2");
        QCOMPARE(history.stepCount(), 4);

        history.undo();
        history.undo();
        history.undo();
        QCOMPARE(paragraphRecord(document, 1).Text, QString("Fir"));
        history.undo();
        QCOMPARE(paragraphRecord(document, 1).Text, QString("First words."));

        // Typed back to what the field held: no step is left.
        history.endTyping();
        type(1, "Text", "First words");
        type(1, "Text", "First words.");
        QCOMPARE(history.stepCount(), 0);
        QVERIFY(!history.canUndo());

        // The title merges the same way.
        history.setTitle("A");
        history.setTitle("AB");
        QCOMPARE(history.stepCount(), 1);
        history.undo();
        QCOMPARE(document.title(), QString("My Page"));
    }

    void theChangedMarkFollowsTheSavedState()
    {
        PageDocument document;
        loadPage(document);
        PageHistory &history = document.history();
        history.setTitle("One");
        history.setStyle("Plum");
        document.setModified(false);  // saved here
        history.shredBlock(0);
        QVERIFY(document.isModified());

        history.undo();
        QVERIFY(!document.isModified());
        history.undo();
        QVERIFY(document.isModified());  // before the save
        history.redo();
        QVERIFY(!document.isModified());

        // Typing right after the save starts a step of its own, so that
        // undo comes back to the saved state.
        history.setTitle("Two");
        history.setTitle("Three");
        history.undo();
        QCOMPARE(document.title(), QString("One"));
        QVERIFY(!document.isModified());

        // A new step made below the saved state: that state is gone for good.
        history.undo();
        history.addBlock(0, paragraph("other"));
        history.undo();
        QVERIFY(document.isModified());
    }

    void stepsThatChangeNoDocumentLeaveTheMark()
    {
        PageDocument document;
        loadPage(document);
        PageHistory &history = document.history();
        bool live = true;
        history.push(new ScreenStep("Edit HTML", live));
        QVERIFY(!document.isModified());
        QCOMPARE(history.undoText(), QString("Edit HTML"));
        history.setTitle("Changed");
        history.push(new ScreenStep("Edit HTML", live));
        history.undo();
        QVERIFY(document.isModified());
        history.undo();
        QVERIFY(!document.isModified());
        QCOMPARE(history.undoText(), QString("Edit HTML"));
    }

    // A step whose change is gone is passed over in both directions and
    // never named.
    void goneStepsArePassedOver()
    {
        PageDocument document;
        loadPage(document);
        PageHistory &history = document.history();
        bool live = true;
        history.setTitle("One");
        history.push(new ScreenStep("Edit HTML", live));
        history.setStyle("Plum");
        live = false;

        history.undo();
        QCOMPARE(history.undoText(), QString("Change Title"));
        history.undo();
        QCOMPARE(document.title(), QString("My Page"));
        QVERIFY(!history.canUndo());
        QCOMPARE(history.redoText(), QString("Change Title"));
        history.redo();
        QCOMPARE(history.redoText(), QString("Choose Style"));
        history.redo();
        QCOMPARE(document.styleName(), QString("Plum"));
        QVERIFY(!history.canRedo());

        // With nothing live left to undo there is nothing to undo.
        PageDocument only;
        loadPage(only);
        only.history().push(new ScreenStep("Edit HTML", live));
        QVERIFY(!only.history().canUndo());
        QVERIFY(only.history().undoText().isEmpty());
    }

    void aNewOrChangedElsewherePageStartsAfresh()
    {
        PageDocument document;
        loadPage(document);
        PageHistory &history = document.history();
        history.setTitle("One");
        history.shredBlock(0);
        loadPage(document);
        QVERIFY(!history.canUndo());
        QVERIFY(!document.isModified());

        // An edit past the history: its steps would no longer fit.
        history.shredBlock(3);
        document.insertBlock(0, paragraph("elsewhere"));
        QVERIFY(!history.canUndo());
        QVERIFY(document.isModified());
        history.setTitle("Two");
        history.undo();
        QVERIFY(document.isModified());  // what was changed elsewhere is not saved

        // A page put in place keeps the mark its caller gave it.
        document.clearPage();
        QVERIFY(document.isModified());
        QVERIFY(!history.canUndo());
    }

    void refusedOrEmptyChangesMakeNoStep()
    {
        PageDocument document;
        loadPage(document);
        PageHistory &history = document.history();
        history.addBlock(5, paragraph("past the end"));
        history.addBlock(0, nullptr);
        history.addBlocks(0, {});
        history.shredBlock(4);
        history.moveBlock(1, 1);
        history.moveBlock(0, 4);
        history.changeBlock(0, TBlockPara{}, "Text", true);  // a heading is no paragraph
        history.changeBlock(1, paragraphRecord(document, 1), "Text", true);
        history.changePicture(1, TBlockImage{});
        history.changePicture(2, *document.block(2)->Image());
        history.setTitle(document.title());
        history.setStyle(document.styleName());
        QCOMPARE(history.stepCount(), 0);
        QVERIFY(!document.isModified());
    }

    // After an undo or redo the column shows the block the step concerns.
    void undoAndRedoShowTheirBlock()
    {
        PageDocument document;
        loadPage(document);
        PageHistory &history = document.history();
        QSignalSpy shown(&history, &PageHistory::blockShown);
        history.shredBlock(2);
        history.moveBlock(0, 2);
        QCOMPARE(shown.count(), 0);  // the user's own gestures place the selection
        history.undo();
        history.undo();
        QCOMPARE(shown.count(), 2);
        QCOMPARE(shown.at(0).at(0).toInt(), 0);  // the moved block, back at the top
        QCOMPARE(shown.at(1).at(0).toInt(), 2);  // the shredded block, back in place
        history.redo();                          // shredded again: nothing to show
        QCOMPARE(shown.count(), 2);
        history.redo();
        QCOMPARE(shown.count(), 3);
        QCOMPARE(shown.at(2).at(0).toInt(), 2);
    }
};

QTEST_MAIN(TestPageHistory)
#include "tst_pagehistory.moc"
