// Saving as people expect, in the main window: the File menu's keys, the
// title bar's mark for a changed page, one question when a changed page
// with a name is closed, and Make Template, which leaves the open page as
// it was.
#include "app/mainwindow.h"
#include "base/appfolders.h"
#include "base/pathhelpers.h"
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "documents/documentformat.h"
#include "documents/ui/filecommands.h"
#include "documents/ui/saveinfodialog.h"
#include "model/pagehistory.h"
#include "support/standins/scriptedprompt.h"
#include "support/testsupport.h"

#include <memory>
#include <QAction>
#include <QPushButton>
#include <QtTest>
#include <QWindow>

using namespace velmora;
using namespace velmora::test;

namespace {

QString firstText(const QString &document)
{
    PageState page;
    ReadDocument(document, page);
    return page.BlockList.empty() || !page.BlockList[0]->Para() ? QString() : page.BlockList[0]->Para()->Text;
}

}  // namespace

Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class TestFileKeys : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<MainWindow> m_window;
    int m_saveInfoShown = 0;

    QString named(const QString &name) const { return JoinPath(DocumentFolder(), name); }
    // A saved page of one paragraph, opened in the build stage.
    QString openSavedPage(const QString &name, const QString &words)
    {
        std::vector<std::unique_ptr<TWebChunk>> blocks;
        auto chunk = NewChunk(bkPara);
        chunk->Para()->Text = words;
        blocks.push_back(std::move(chunk));
        const QString path = named(name);
        WriteDocument(path, QString(), QStringLiteral("A page"), blocks);
        m_window->fileCommands()->DoTemplate(path, true);
        return path;
    }
    // The user changes the paragraph (through the page's history, as the
    // panel does).
    void retype(const QString &words)
    {
        TBlockPara record = *m_window->document().block(0)->Para();
        record.Text = words;
        m_window->document().history().changeBlock(0, record, QStringLiteral("Text"), false);
    }
    QString shownTitle() const { return m_window->windowHandle()->title(); }
    void keys(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(m_window.get(), key, modifiers);
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TempHome>();
        OpenAppSubKey(QString(), true);
        m_prompt = std::make_unique<ScriptedPrompt>();
        m_saveInfoShown = 0;
        TfrmSaveInfo::setRunner([this](TfrmSaveInfo &window) {
            ++m_saveInfoShown;
            window.show();
            QTest::mouseClick(window.btnJoy(), Qt::LeftButton);
        });
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        TfrmSaveInfo::setRunner(nullptr);
        if (m_window)
            m_window->document().setModified(false);
        m_window.reset();
        m_prompt.reset();
        m_home.reset();
    }

    void menuItemsHaveTheirKeys_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("new") << "mnuFileNew" << QKeySequence(Qt::CTRL | Qt::Key_N);
        QTest::newRow("open") << "menFileOpen" << QKeySequence(Qt::CTRL | Qt::Key_O);
        QTest::newRow("save") << "menFileSave" << QKeySequence(Qt::CTRL | Qt::Key_S);
        QTest::newRow("save as") << "menFileSaveAs" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
        QTest::newRow("exit") << "menFileExit" << QKeySequence(Qt::CTRL | Qt::Key_Q);
    }

    void menuItemsHaveTheirKeys()
    {
        QFETCH(QString, item);
        QFETCH(QKeySequence, keys);
        auto *action = m_window->findChild<QAction *>(item);
        QVERIFY(action);
        QCOMPARE(action->shortcut(), keys);
    }

    // Ctrl+S saves a page with a name each time without a window; a new
    // page's first save shows the advice on naming and asks for the name.
    void ctrlSSaves()
    {
        const QString page = openSavedPage(QStringLiteral("Index.qmp"), QStringLiteral("one"));
        for (const QString &words : {QStringLiteral("two"), QStringLiteral("three")}) {
            retype(words);
            keys(Qt::Key_S);
            QCOMPARE(firstText(page), words);
            QVERIFY(!m_window->document().isModified());
        }
        QCOMPARE(m_saveInfoShown, 0);
        QVERIFY(m_prompt->fileChoices.isEmpty());
        QVERIFY(m_prompt->questions.isEmpty());

        keys(Qt::Key_N);
        QVERIFY(m_window->document().fileName().isEmpty());
        m_prompt->saveFiles << named(QStringLiteral("Second.qmp"));
        keys(Qt::Key_S);
        QCOMPARE(m_saveInfoShown, 1);
        QCOMPARE(m_prompt->fileChoices.size(), 1);
        QCOMPARE(m_window->document().fileName(), named(QStringLiteral("Second.qmp")));
        QVERIFY(QFileInfo::exists(named(QStringLiteral("Second.qmp"))));
    }

    void ctrlShiftSSavesAsAndCtrlOOpens()
    {
        const QString page = openSavedPage(QStringLiteral("Index.qmp"), QStringLiteral("one"));
        m_prompt->saveFiles << named(QStringLiteral("Copy.qmp"));
        keys(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_prompt->fileChoices.size(), 1);
        QCOMPARE(m_prompt->fileChoices[0].fileName, page);
        QCOMPARE(m_window->document().fileName(), named(QStringLiteral("Copy.qmp")));
        // The advice on naming is for a page's first name only.
        QCOMPARE(m_saveInfoShown, 0);

        m_prompt->openFiles << page;
        keys(Qt::Key_O);
        QCOMPARE(m_prompt->fileChoices.size(), 2);
        QCOMPARE(m_window->document().fileName(), page);
    }

    // The title bar marks a page with changes that are not saved.
    void titleMarksAChangedPage()
    {
        openSavedPage(QStringLiteral("Index.qmp"), QStringLiteral("one"));
        QCOMPARE(shownTitle(), QStringLiteral("Quomar Velmora - Index.qmp"));
        QVERIFY(!m_window->isWindowModified());
        retype(QStringLiteral("two"));
        QVERIFY(m_window->isWindowModified());
        QCOMPARE(shownTitle(), QStringLiteral("Quomar Velmora - Index.qmp*"));
        keys(Qt::Key_S);
        QCOMPARE(shownTitle(), QStringLiteral("Quomar Velmora - Index.qmp"));
        m_window->document().history().undo();
        QCOMPARE(shownTitle(), QStringLiteral("Quomar Velmora - Index.qmp*"));

        m_prompt->answers << PromptAnswer::No;
        keys(Qt::Key_N);
        QCOMPARE(shownTitle(), QStringLiteral("Quomar Velmora - Untitled"));
    }

    // Closing (Ctrl+Q) a changed page with a name asks one question; Save
    // writes it under its name and the window closes.
    void closingAChangedNamedPageAsksOnce()
    {
        const QString page = openSavedPage(QStringLiteral("Index.qmp"), QStringLiteral("one"));
        retype(QStringLiteral("two"));
        m_prompt->answers << PromptAnswer::Cancel;
        keys(Qt::Key_Q);
        QVERIFY(m_window->isVisible());
        m_prompt->answers << PromptAnswer::Yes;
        keys(Qt::Key_Q);
        QVERIFY(!m_window->isVisible());
        QCOMPARE(m_prompt->questionTexts(), QStringList({LoadStr(103), LoadStr(103)}));
        QCOMPARE(m_prompt->questions[0].buttons, PromptButtons::SaveDontSaveCancel);
        QVERIFY(m_prompt->fileChoices.isEmpty());
        QCOMPARE(m_saveInfoShown, 0);
        QCOMPARE(firstText(page), QStringLiteral("two"));
        QVERIFY(ReadTestFile(JoinPath(HTMLFolder(), QStringLiteral("Index.html"))).contains("two"));
    }

    // Make Template writes the template and leaves the open page as it was:
    // its name, its changes, and where the next save goes.
    void makeTemplateLeavesThePage()
    {
        const QString page = openSavedPage(QStringLiteral("Index.qmp"), QStringLiteral("one"));
        retype(QStringLiteral("two"));
        const QString title = shownTitle();
        const QString templ = JoinPath(TemplateFolder(), QStringLiteral("Mine.qmt"));
        m_prompt->saveFiles << templ;
        m_window->findChild<QAction *>(QStringLiteral("menFileMake"))->trigger();
        QCOMPARE(firstText(templ), QStringLiteral("two"));
        QCOMPARE(m_window->document().fileName(), page);
        QVERIFY(m_window->document().isModified());
        QCOMPARE(shownTitle(), title);

        retype(QStringLiteral("three"));
        keys(Qt::Key_S);
        QCOMPARE(firstText(page), QStringLiteral("three"));
        QCOMPARE(firstText(templ), QStringLiteral("two"));
    }
};

QTEST_MAIN(TestFileKeys)
#include "tst_filekeys.moc"
