// Undo and redo inside the main window, driven as a user drives them: the
// Edit menu named after the step, Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y wherever
// the keyboard is, a text field's own undo while typing in it, the changed
// mark and the save question following undo to the saved state, and the
// preview's title, style and HTML edits.
//
// Writes a screenshot of the open Edit menu (edit-menu.png) into the
// build's screenshots folder.

#include "app/mainwindow.h"
#include "base/appfolders.h"
#include "base/pathhelpers.h"
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "documents/ui/filecommands.h"
#include "html/ui/previewpanel.h"
#include "model/pagehistory.h"
#include "model/ui/buildcanvas.h"
#include "model/ui/buildpanel.h"
#include "styles/stylefile.h"
#include "styles/ui/stylepicker.h"
#include "support/standins/scriptedhtmlalert.h"
#include "support/standins/scriptedprompt.h"
#include "support/testsupport.h"

#include <memory>
#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

using namespace velmora;

namespace {

QString screenshotFolder()
{
    const QString folder = QStringLiteral(VELMORA_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    return folder;
}

TStyleChunk plainStyle(const QString &name, int colour)
{
    TStyleChunk style;
    style.Name = name;
    style.BgColor = colour;
    style.TextColor = 0xFFFFFF;
    style.LinkColor = 0x00FFFF;
    style.ActiveColor = 0x0000FF;
    style.VisitedColor = 0x00FF00;
    return style;
}

}  // namespace

class TestEditMenu : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::TempHome> m_home;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<ScriptedHtmlAlert> m_alert;
    std::unique_ptr<MainWindow> m_window;

    QAction *undoItem() const { return m_window->findChild<QAction *>(QStringLiteral("menEditUndo")); }
    QAction *redoItem() const { return m_window->findChild<QAction *>(QStringLiteral("menEditRedo")); }
    QWidget *column() const { return m_window->findChild<QWidget *>(QStringLiteral("pnlToolBox")); }
    template <class Control> Control *control(const char *name) const
    {
        return m_window->findChild<Control *>(QLatin1String(name));
    }
    PageDocument &page() const { return m_window->document(); }
    QStringList texts() const
    {
        QStringList list;
        for (const auto &chunk : page().blocks())
            list << (chunk->Para() ? chunk->Para()->Text : chunk->Heading() ? chunk->Heading()->Text : "+");
        return list;
    }
    // Keys typed where the keyboard is.
    static void keys(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(target, key, modifiers);
    }
    static void undoKey(QWidget *target) { keys(target, Qt::Key_Z, Qt::ControlModifier); }
    static void redoKey(QWidget *target) { keys(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }

    // A new page in the build stage with paragraphs added from the keyboard.
    void newPageWithParagraphs(const QStringList &words)
    {
        m_window->fileCommands()->FileNew();
        QTRY_VERIFY(!m_window->StageChanging());
        m_window->buildPanel()->canvas().focusColumn();
        for (const QString &text : words) {
            keys(column(), Qt::Key_Insert);
            keys(column(), Qt::Key_P);
            auto *field = control<QPlainTextEdit>("txtParagraph");
            field->setFocus();
            QTest::keyClicks(field, text);
            m_window->buildPanel()->canvas().focusColumn();
        }
    }

private slots:
    void init()
    {
        m_home = std::make_unique<test::TempHome>();
        OpenAppSubKey(QString(), true);
        WriteSetting(QStringLiteral("General"), QStringLiteral("SaveInfo"), QStringLiteral("No"));
        QVERIFY(
            WriteStylesToFile(StylesFile(), {plainStyle("Plum", 0x400040), plainStyle("Moss", 0x204020)}));
        m_prompt = std::make_unique<ScriptedPrompt>();
        m_alert = std::make_unique<ScriptedHtmlAlert>();
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    void cleanup()
    {
        if (m_window)
            m_window->document().setModified(false);  // closing asks nothing
        m_window.reset();
        m_alert.reset();
        m_prompt.reset();
        m_home.reset();
    }

    void editMenuNamesTheStepAndKeysWorkOnTheColumn()
    {
        const QList<QAction *> menus = m_window->menuBar()->actions();
        QCOMPARE(menus.size(), 4);
        QCOMPARE(menus[1]->menu()->objectName(), QString("menEdit"));
        QCOMPARE(menus[2]->menu()->objectName(), QString("menGo"));
        QCOMPARE(menus[1]->text(), QString("&Edit"));
        QVERIFY(!undoItem()->isEnabled());
        QCOMPARE(undoItem()->text(), QString("&Undo"));
        QCOMPARE(redoItem()->text(), QString("&Redo"));

        newPageWithParagraphs({"one", "two"});
        QCOMPARE(texts(), (QStringList{"one", "two"}));
        keys(column(), Qt::Key_Up);
        keys(column(), Qt::Key_Delete);
        QCOMPARE(texts(), QStringList{"two"});
        QVERIFY(undoItem()->isEnabled());
        QCOMPARE(undoItem()->text(), QString("&Undo Shred Paragraph"));
        QVERIFY(!redoItem()->isEnabled());

        // The Edit menu, open on the named step.
        QMenu *edit = menus[1]->menu();
        const QPoint under = m_window->menuBar()->actionGeometry(menus[1]).bottomLeft();
        edit->popup(m_window->menuBar()->mapToGlobal(under));
        QVERIFY(QTest::qWaitForWindowExposed(edit));
        QPixmap shot = m_window->grab();
        {
            QPainter painter(&shot);
            painter.drawPixmap(m_window->mapFromGlobal(edit->pos()), edit->grab());
        }
        QVERIFY(shot.save(screenshotFolder() + "/edit-menu.png"));
        edit->close();
        QTRY_VERIFY(!edit->isVisible());

        // Ctrl+Z: the block comes back where it was, selected, its details
        // shown; the keyboard stays on the column.
        column()->setFocus();
        undoKey(column());
        QCOMPARE(texts(), (QStringList{"one", "two"}));
        QCOMPARE(page().currentIndex(), 0);
        QVERIFY(control<QWidget>("pnlPara")->isVisible());
        QCOMPARE(control<QPlainTextEdit>("txtParagraph")->toPlainText(), QString("one"));
        QCOMPARE(QApplication::focusWidget(), column());
        QCOMPARE(redoItem()->text(), QString("&Redo Shred Paragraph"));

        redoKey(column());
        QCOMPARE(texts(), QStringList{"two"});
        undoKey(column());
        keys(column(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(texts(), QStringList{"two"});

        // Back to the start, step by step: the typing, then the block.
        for (int i = 0; i < 4; ++i)
            undoItem()->trigger();
        QCOMPARE(texts(), QStringList{""});
        QCOMPARE(undoItem()->text(), QString("&Undo Add Paragraph"));
        undoItem()->trigger();
        QVERIFY(texts().isEmpty());
        QVERIFY(!undoItem()->isEnabled());
        QVERIFY(!page().isModified());

        // The choose stage does not show the page: nothing to undo there.
        redoItem()->trigger();
        m_window->ShowRedPill(0);
        QTRY_VERIFY(!m_window->StageChanging());
        QVERIFY(!undoItem()->isEnabled());
        QVERIFY(!redoItem()->isEnabled());
    }

    // In a text field, Ctrl+Z first takes back the field's own typing of
    // this visit; then the page's steps. Leaving the field closes its step.
    void aFieldTakesBackItsOwnTypingFirst()
    {
        m_window->fileCommands()->FileNew();
        QTRY_VERIFY(!m_window->StageChanging());
        m_window->buildPanel()->canvas().focusColumn();
        keys(column(), Qt::Key_Insert);
        keys(column(), Qt::Key_H);
        keys(column(), Qt::Key_Return);
        auto *heading = control<QLineEdit>("txtHeading");
        QCOMPARE(QApplication::focusWidget(), heading);

        QTest::keyClicks(heading, "Hello");
        QCOMPARE(texts(), QStringList{"Hello"});
        QCOMPARE(undoItem()->text(), QString("&Undo Edit Heading"));
        undoKey(heading);
        QCOMPARE(heading->text(), QString());
        QCOMPARE(texts(), QStringList{""});
        // Typed and taken back: no step is left of it.
        QCOMPARE(undoItem()->text(), QString("&Undo Add Heading"));
        redoKey(heading);
        QCOMPARE(texts(), QStringList{"Hello"});
        undoKey(heading);

        // Nothing of its own left: the page's step.
        undoKey(heading);
        QVERIFY(texts().isEmpty());
        redoKey(column());
        QCOMPARE(texts(), QStringList{""});

        // A visit's typing is one step, taken back whole from elsewhere.
        keys(column(), Qt::Key_Return);
        QTest::keyClicks(heading, "Hi");
        QTest::keyClicks(heading, " there");
        column()->setFocus(Qt::MouseFocusReason);
        QCOMPARE(undoItem()->text(), QString("&Undo Edit Heading"));
        undoKey(column());
        QCOMPARE(texts(), QStringList{""});
        QCOMPARE(heading->text(), QString());

        // Coming back to the field starts afresh: its own undo is gone, so
        // the keys reach the page.
        redoKey(column());
        heading->setFocus(Qt::TabFocusReason);
        QVERIFY(!heading->isUndoAvailable());
        undoKey(heading);
        QCOMPARE(texts(), QStringList{""});
    }

    void theChangedMarkAndTheSaveQuestionFollowUndo()
    {
        newPageWithParagraphs({"kept"});
        const QString path = JoinPath(DocumentFolder(), QStringLiteral("Mine.qmp"));
        m_prompt->saveFiles.enqueue(path);
        m_window->fileCommands()->menFileSaveClick();
        QVERIFY(!page().isModified());

        keys(column(), Qt::Key_Delete);
        QVERIFY(page().isModified());
        undoKey(column());
        QVERIFY(!page().isModified());
        QCOMPARE(m_window->AskForSave(), PromptAnswer::No);
        QVERIFY(m_prompt->questions.isEmpty());

        // Before the save: changed again, and the question is asked.
        undoKey(column());
        QVERIFY(page().isModified());
        m_prompt->answers.enqueue(PromptAnswer::Cancel);
        QCOMPARE(m_window->AskForSave(), PromptAnswer::Cancel);
        QCOMPARE(m_prompt->questionTexts(), QStringList{LoadStr(103)});

        // Opening a page starts a fresh history.
        m_prompt->answers.enqueue(PromptAnswer::No);
        m_window->fileCommands()->DoTemplate(path, true);
        QTRY_VERIFY(!m_window->StageChanging());
        QCOMPARE(texts(), QStringList{"kept"});
        QVERIFY(!undoItem()->isEnabled());
        QVERIFY(!page().history().canRedo());
    }

    void previewEditsAreStepsToo()
    {
        newPageWithParagraphs({"words"});
        m_window->ShowRedPill(2);
        QTRY_VERIFY(!m_window->StageChanging());
        PreviewPanel *preview = m_window->previewPanel();
        const auto text = [preview] { return preview->HTMLText(); };

        // The title, typed: one step for the visit.
        QLineEdit *title = preview->txtTitle();
        title->setFocus();
        title->selectAll();
        QTest::keyClicks(title, "Mine");
        QCOMPARE(undoItem()->text(), QString("&Undo Change Title"));
        m_window->stylePicker()->setFocus();
        StylePicker *styles = m_window->stylePicker();
        QTest::mouseClick(styles->viewport(), Qt::LeftButton, {},
                          styles->visualItemRect(styles->item(2)).center());
        QCOMPARE(page().styleName(), QString("Moss"));
        QCOMPARE(undoItem()->text(), QString("&Undo Choose Style"));

        // An HTML edit the user stands by.
        m_alert->answers.enqueue(true);
        preview->pagePreview()->setCurrentIndex(1);
        QPlainTextEdit *memHTML = preview->memHTML();
        memHTML->setFocus();
        memHTML->moveCursor(QTextCursor::End);
        const QString beforeEdit = text();
        QTest::keyClicks(memHTML, "<!-- mine -->");
        QCOMPARE(m_alert->asked, 1);
        styles->setFocus();
        QCOMPARE(undoItem()->text(), QString("&Undo Edit HTML"));

        // Undone from the style list with the keys, one step each.
        undoKey(styles);
        QCOMPARE(text(), beforeEdit);
        QVERIFY(!preview->HTMLEditAccepted);
        undoKey(styles);
        QCOMPARE(page().styleName(), QString("[None]"));
        QCOMPARE(styles->selectedText(), QString("[None]"));
        QVERIFY(text().contains("<BODY>"));
        undoKey(styles);
        QCOMPARE(page().title(), LoadStr(104));
        QCOMPARE(title->text(), LoadStr(104));
        QVERIFY(text().contains("<TITLE>" + LoadStr(104) + "</TITLE>"));

        // A step of the blocks undone here shows in the text at once.
        QVERIFY(text().contains("words"));
        undoKey(styles);
        QVERIFY(!text().contains("words"));
        redoKey(styles);
        QVERIFY(text().contains("words"));

        // Redone up to the HTML edit, then the page built again: the text
        // that edit was made on is gone, and the step with it.
        for (int i = 0; i < 3; ++i)
            redoKey(styles);
        QVERIFY(text().endsWith("<!-- mine -->"));
        m_prompt->answers.enqueue(PromptAnswer::Yes);  // lose the HTML changes
        m_window->ShowRedPill(1);
        QTRY_VERIFY(!m_window->StageChanging());
        QCOMPARE(undoItem()->text(), QString("&Undo Choose Style"));
        undoItem()->trigger();
        QCOMPARE(redoItem()->text(), QString("&Redo Choose Style"));
        redoItem()->trigger();
        QVERIFY(!redoItem()->isEnabled());
    }
};

QTEST_MAIN(TestEditMenu)
#include "tst_editmenu.moc"
