// The preview stage inside the main window, driven as a user drives it: the
// HTML text across stage changes, the change alert, style, title and logo,
// the external preview, the full-window preview and the rendered page.
#include "app/mainwindow.h"
#include "base/appfolders.h"
#include "base/pathhelpers.h"
#include "base/settingsstore.h"
#include "base/stringhelpers.h"
#include "base/stringtable.h"
#include "base/ui/imagebox.h"
#include "base/ui/pagequestion.h"
#include "base/ui/pageview.h"
#include "html/htmledits.h"
#include "html/pagegenerator.h"
#include "html/previewtext.h"
#include "html/ui/htmlwarnwindow.h"
#include "html/ui/previewpanel.h"
#include "publish/ui/sendpanel.h"
#include "styles/stylefile.h"
#include "styles/ui/stylepicker.h"
#include "support/standins/recordinglauncher.h"
#include "support/standins/scriptedhtmlalert.h"
#include "support/standins/scriptedprompt.h"
#include "support/testsupport.h"

#include <memory>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace velmora;

namespace {

TStyleChunk oceanStyle()
{
    TStyleChunk style;
    style.Name = QStringLiteral("Ocean");
    style.Background = QStringLiteral("backgrnd\\Waves.PNG");
    style.BgColor = 0x00FFFF;  // yellow, under the picture
    style.TextColor = 0xFFFFFF;
    style.LinkColor = 0x00FFFF;
    style.ActiveColor = 0x0000FF;
    style.VisitedColor = 0x800080;
    return style;
}

TStyleChunk plumStyle()
{
    TStyleChunk style;
    style.Name = QStringLiteral("Plum");
    style.BgColor = 0x400040;
    style.TextColor = 0xFFFFFF;
    style.LinkColor = 0x00FFFF;
    style.ActiveColor = 0x0000FF;
    style.VisitedColor = 0x00FF00;
    return style;
}

void writePicture(const QString &path, QSize size, QColor colour, QColor stripe)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    for (int y = 0; y < size.height(); y += 8)
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, stripe);
    QDir().mkpath(QFileInfo(path).absolutePath());
    image.save(path);
}

QVariant evaluate(PageView &view, const QString &script)
{
    PageQuestion question(view, script);
    question.wait(5000);
    return question.answer();
}

}  // namespace

class TestPreviewStage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::TempHome> m_home;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<ScriptedHtmlAlert> m_alert;
    std::unique_ptr<MainWindow> m_window;

    PreviewPanel *panel() const { return m_window->previewPanel(); }
    QPlainTextEdit *memHTML() const { return panel()->memHTML(); }
    QString text() const { return panel()->HTMLText(); }

    // Blocks of the page the test starts from: it counts as unchanged.
    void addBlock(int index, std::unique_ptr<TWebChunk> chunk)
    {
        m_window->document().insertBlock(index, std::move(chunk));
        m_window->document().setModified(false);
    }
    void addParagraph(const QString &words, int align = 0)
    {
        auto chunk = NewChunk(bkPara);
        chunk->Para()->Text = words;
        chunk->Para()->Align = std::uint8_t(align);
        addBlock(m_window->document().blockCount(), std::move(chunk));
    }
    void addImage(const QString &file)
    {
        auto chunk = NewChunk(bkImage);
        chunk->Image()->FileName = file;
        addBlock(m_window->document().blockCount(), std::move(chunk));
    }
    // Types at the end of the HTML text, on its tab.
    void typeIntoHTML(const QString &keys)
    {
        panel()->pagePreview()->setCurrentIndex(1);
        memHTML()->setFocus();
        memHTML()->moveCursor(QTextCursor::End);
        QTest::keyClicks(memHTML(), keys);
    }
    bool waitForPage()
    {
        PageView *view = panel()->ctlHTML();
        return view && view->waitForLoad(15000) && view->lastLoadSucceeded();
    }
    void clickStyle(int entry)
    {
        StylePicker *list = m_window->stylePicker();
        list->scrollToItem(list->item(entry));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(entry)).center());
    }
    void clickImgView()
    {
        auto *imgView = m_window->findChild<ImageBox *>(QStringLiteral("imgView"));
        QTest::mouseClick(imgView, Qt::LeftButton, {}, QPoint(10, 10));
    }

private slots:
    void init()
    {
        m_home = std::make_unique<test::TempHome>();
        OpenAppSubKey(QString(), true);
        QVERIFY(WriteStylesToFile(StylesFile(), {oceanStyle(), plumStyle()}));
        writePicture(JoinPath(BackgroundsFolder(), QStringLiteral("waves.png")), QSize(64, 64),
                     QColor(0, 80, 160), QColor(40, 140, 220));
        writePicture(JoinPath(GraphicsFolder(), QStringLiteral("sun.png")), QSize(120, 90),
                     QColor(255, 200, 0), QColor(255, 140, 0));
        m_prompt = std::make_unique<ScriptedPrompt>();
        m_alert = std::make_unique<ScriptedHtmlAlert>();
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        addParagraph(QStringLiteral("Welcome to my page."));
    }
    void cleanup()
    {
        m_window.reset();
        m_alert.reset();
        m_prompt.reset();
        m_home.reset();
    }

    void engineWaitsForTheFirstPreview()
    {
        QVERIFY(!panel()->ctlHTML());
        QVERIFY(m_window->findChildren<PageView *>().isEmpty());
        QCOMPARE(m_window->stylePicker()->count(), 3);
        QCOMPARE(m_window->stylePicker()->selectedEntry(), -1);

        m_window->ShowRedPill(2);
        QVERIFY(panel()->ctlHTML());
        QCOMPARE(panel()->ctlHTML()->parentWidget()->objectName(), QStringLiteral("tabWebView"));
        // The page takes the whole tab: the stage's width, and all of its
        // height below the style row and the tabs.
        QWidget *tab = panel()->ctlHTML()->parentWidget();
        QTRY_COMPARE(panel()->ctlHTML()->geometry(), tab->rect());
        QVERIFY2(tab->width() >= 609 && tab->height() >= 210,
                 qPrintable(QStringLiteral("%1 x %2").arg(tab->width()).arg(tab->height())));
        QVERIFY(panel()->isWebTabActive());
        QVERIFY(waitForPage());
        // The first refresh chooses "[None]"; the text is the generated page.
        QCOMPARE(m_window->stylePicker()->selectedEntry(), 0);
        const QString generated
            = BuildPageHTML(m_window->document().title(), m_window->document().blocks(), nullptr, true);
        QCOMPARE(text(), generated);
        QCOMPARE(test::ReadTestFile(PreviewCopyPath()), generated.toLatin1());
    }

    void handEditSurvivesTheSendStageButNotTheBuildStage()
    {
        m_window->ShowRedPill(2);
        m_alert->answers.enqueue(true);
        typeIntoHTML(QStringLiteral("<!-- mine -->"));
        QCOMPARE(m_alert->asked, 1);
        QVERIFY(panel()->HTMLEditAccepted);
        const QString edited = text();
        QVERIFY(edited.endsWith(QLatin1String("<!-- mine -->")));

        // The send stage wants the page saved first: message 100, then a name.
        m_prompt->answers.enqueue(PromptAnswer::Ok);
        m_prompt->saveFiles.enqueue(JoinPath(DocumentFolder(), QStringLiteral("Page.qmp")));
        m_window->ShowRedPill(3);
        QCOMPARE(m_window->CurrentStage(), 3);
        QCOMPARE(m_prompt->questionTexts(), QStringList{LoadStr(100)});
        m_prompt->questions.clear();
        QCOMPARE(text(), edited);
        m_window->ShowRedPill(2);
        QCOMPARE(text(), edited);

        // Back to build asks first (No stays), then the text is regenerated.
        m_prompt->answers.enqueue(PromptAnswer::No);
        m_window->ShowRedPill(1);
        QCOMPARE(m_window->CurrentStage(), 2);
        QCOMPARE(text(), edited);
        m_prompt->answers.enqueue(PromptAnswer::Yes);
        m_window->ShowRedPill(1);
        QVERIFY(text().isEmpty());
        m_window->ShowRedPill(2);
        QVERIFY(!text().contains(QLatin1String("mine")));
        QCOMPARE(m_prompt->questionTexts(), QStringList({LoadStr(102), LoadStr(102)}));
    }

    void alertAsksOnceAndNoTakesTheCharacterBack()
    {
        m_window->ShowRedPill(2);
        const QString generated = text();
        m_alert->answers.enqueue(false);
        typeIntoHTML(QStringLiteral("x"));
        QCOMPARE(m_alert->asked, 1);
        QCOMPARE(text(), generated);
        QVERIFY(!panel()->HTMLEditAccepted);

        m_alert->answers.enqueue(true);
        typeIntoHTML(QStringLiteral("abc"));
        QCOMPARE(m_alert->asked, 2);
        QCOMPARE(text(), generated + QStringLiteral("abc"));

        // The answer holds while the text keeps the edits: a style chosen
        // or the full-window preview refresh the page but do not ask again.
        clickStyle(2);
        clickImgView();
        clickImgView();
        QVERIFY(panel()->HTMLEditAccepted);
        typeIntoHTML(QStringLiteral("d"));
        QCOMPARE(m_alert->asked, 2);
        QVERIFY(text().endsWith(QLatin1String("abcd")));
    }

    // The real alert window, as the user meets it while typing: the box
    // starts unticked (typing that goes on while it opens cannot tick it),
    // and after Yes the key that opened it is in the text.
    void realAlertStartsUntickedAndLetsTheKeyIn()
    {
        m_alert.reset();
        m_window->ShowRedPill(2);
        const QString generated = text();
        bool tickedAtFirst = true;
        bool tickedByTyping = true;
        int shown = 0;
        QTimer::singleShot(0, this, [&] {
            auto *alert = qobject_cast<HtmlWarnWindow *>(QApplication::activeModalWidget());
            QVERIFY(alert);
            tickedAtFirst = alert->chkHTML()->isChecked();
            // The window manager makes the alert the active window, which
            // gives the keyboard to one of its controls; the user was typing
            // "a b" and goes on for a moment: the keys go there.
            QApplication::setActiveWindow(alert);
            ++shown;
            QWidget *keys = QApplication::focusWidget() ? QApplication::focusWidget() : alert;
            QTest::keyClick(keys, Qt::Key_Space);
            QTest::keyClick(keys, Qt::Key_B);
            tickedByTyping = alert->chkHTML()->isChecked();
            if (alert->isVisible())
                QTest::mouseClick(alert->butYes(), Qt::LeftButton);
        });
        typeIntoHTML(QStringLiteral("a"));
        QCOMPARE(shown, 1);
        QVERIFY(!tickedAtFirst);
        QVERIFY(!tickedByTyping);
        QCOMPARE(text(), generated + u'a');
        QVERIFY(panel()->HTMLEditAccepted);
        QVERIFY(ReadSetting(QStringLiteral("General"), QStringLiteral("ShowHTMLWarning"))
                != QLatin1String("No"));
    }

    // Every way out of an edited HTML text that would drop it asks first,
    // once; No keeps the stage and the edits. Ways that keep the text (a
    // style, the full-window preview, the title, the send stage) ask
    // nothing and leave the question for when the text would go.
    void everyWayOutOfHTMLEditsAsksOnce_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("to");
        QTest::newRow("to build") << "" << 1;
        QTest::newRow("to choose") << "" << 0;
        QTest::newRow("style, then build") << "style" << 1;
        QTest::newRow("full window twice, then build") << "full" << 1;
        QTest::newRow("title, then choose") << "title" << 0;
        QTest::newRow("send, then build") << "send" << 1;
        QTest::newRow("send, back to preview, then build") << "send and back" << 1;
    }

    void everyWayOutOfHTMLEditsAsksOnce()
    {
        QFETCH(QString, before);
        QFETCH(int, to);
        const QString document = JoinPath(DocumentFolder(), QStringLiteral("Mine.qmp"));
        m_window->document().setFileName(document);
        m_window->ShowRedPill(2);
        m_alert->answers.enqueue(true);
        typeIntoHTML(QStringLiteral("<!-- mine -->"));
        m_window->document().setModified(false);
        if (before == QLatin1String("style")) {
            clickStyle(1);
        } else if (before == QLatin1String("full")) {
            clickImgView();
            clickImgView();
        } else if (before == QLatin1String("title")) {
            panel()->txtTitle()->setFocus();
            QTest::keyClicks(panel()->txtTitle(), QStringLiteral("!"));
        } else if (before.startsWith(QLatin1String("send"))) {
            m_window->ShowRedPill(3);
            QCOMPARE(m_window->CurrentStage(), 3);
            QVERIFY(test::ReadTestFile(PageHTMLFilePath(document)).contains("<!-- mine -->"));
            if (before == QLatin1String("send and back"))
                m_window->ShowRedPill(2);
        }
        const int stage = m_window->CurrentStage();
        QVERIFY(text().contains(QLatin1String("<!-- mine -->")));
        QVERIFY(m_prompt->questions.isEmpty());

        m_prompt->answers.enqueue(PromptAnswer::No);
        m_window->ShowRedPill(to);
        QCOMPARE(m_window->CurrentStage(), stage);
        QVERIFY(text().contains(QLatin1String("<!-- mine -->")));
        m_prompt->answers.enqueue(PromptAnswer::Yes);
        m_window->ShowRedPill(to);
        QCOMPARE(m_window->CurrentStage(), to);
        QCOMPARE(m_prompt->questionTexts(), QStringList({LoadStr(102), LoadStr(102)}));
        QCOMPARE(m_alert->asked, 1);
        QVERIFY(text().isEmpty());
    }

    // Closing the window with HTML edits asks about them once, after the
    // save question; No keeps the window open with the edits.
    void closingWithHTMLEditsAsksOnce()
    {
        m_window->ShowRedPill(2);
        m_alert->answers.enqueue(true);
        typeIntoHTML(QStringLiteral("<!-- mine -->"));
        m_window->document().setModified(false);
        m_prompt->answers.enqueue(PromptAnswer::No);
        QVERIFY(!m_window->close());
        QVERIFY(m_window->isVisible());
        QVERIFY(text().contains(QLatin1String("<!-- mine -->")));
        m_prompt->answers.enqueue(PromptAnswer::Yes);
        QVERIFY(m_window->close());
        QCOMPARE(m_prompt->questionTexts(), QStringList({LoadStr(10254), LoadStr(10254)}));
    }

    // What the user types into a block shows on the page as typed; the
    // HTML tab shows the markup that makes it so.
    void typedTextShowsAsTyped()
    {
        m_window->document().clearPage();
        addParagraph(QStringLiteral("Press the <Enter> key & <b>smile</b>"));
        m_window->ShowRedPill(2);
        QVERIFY(text().contains(QLatin1String("Press the &lt;Enter&gt; key &amp; <b>smile</b>")));
        QVERIFY(waitForPage());
        const QVariant shown = evaluate(*panel()->ctlHTML(), QStringLiteral("document.body.innerText"));
        QVERIFY2(shown.toString().contains(QLatin1String("Press the <Enter> key & smile")),
                 qPrintable(shown.toString()));
        const QVariant bold
            = evaluate(*panel()->ctlHTML(), QStringLiteral("document.getElementsByTagName('b').length"));
        QCOMPARE(bold.toInt(), 1);
        // The document keeps what was typed.
        QCOMPARE(m_window->document().block(0)->Para()->Text,
                 QStringLiteral("Press the <Enter> key & <b>smile</b>"));
    }

    void dontShowAgainHoldsWithEitherAnswer_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    void dontShowAgainHoldsWithEitherAnswer()
    {
        QFETCH(bool, yes);
        m_window->ShowRedPill(2);
        const QString generated = text();
        m_alert->answers.enqueue(yes);
        m_alert->dontShowAgain = true;
        typeIntoHTML(QStringLiteral("x"));
        QCOMPARE(ReadSetting(QStringLiteral("General"), QStringLiteral("ShowHTMLWarning")),
                 QStringLiteral("No"));
        QCOMPARE(text(), yes ? generated + u'x' : generated);

        // Never asked again, even after a refresh; the edit still counts, so
        // going back to build asks before it is lost.
        panel()->ShowRover();
        typeIntoHTML(QStringLiteral("y"));
        QCOMPARE(m_alert->asked, 1);
        QVERIFY(text().endsWith(u'y'));
        QVERIFY(panel()->HTMLEditAccepted);
    }

    void styleTitleAndLogoNeverAlert()
    {
        m_window->document().setFileName(JoinPath(DocumentFolder(), QStringLiteral("Mine.qmp")));
        m_window->ShowRedPill(2);
        QVERIFY(waitForPage());

        clickStyle(1);
        QCOMPARE(m_window->stylePicker()->selectedText(), QStringLiteral("Ocean"));
        QVERIFY(text().contains(BuildBodyWithStyle(oceanStyle()).trimmed()));
        QVERIFY(m_window->document().isModified());
        QCOMPARE(m_window->document().styleName(), QStringLiteral("Ocean"));
        QVERIFY(waitForPage());
        const QVariant background = evaluate(
            *panel()->ctlHTML(), QStringLiteral("getComputedStyle(document.body).backgroundImage"));
        QVERIFY2(background.toString().contains(QLatin1String("backgrnd/waves.png")),
                 qPrintable(background.toString()));

        m_window->document().setModified(false);
        panel()->txtTitle()->setFocus();
        panel()->txtTitle()->selectAll();
        QTest::keyClicks(panel()->txtTitle(), QStringLiteral("Hi"));
        QCOMPARE(m_window->document().title(), QStringLiteral("Hi"));
        QVERIFY(text().contains(QLatin1String("<TITLE>Hi</TITLE>")));
        QVERIFY(m_window->document().isModified());

        const QString pageFile = JoinPath(HTMLFolder(), QStringLiteral("Mine.html"));
        m_window->sendPanel()->chkLogo()->setChecked(false);
        QVERIFY(!text().contains(LogoHTML()));
        QCOMPARE(test::ReadTestFile(pageFile), text().toLatin1());
        m_window->sendPanel()->chkLogo()->setChecked(true);
        QCOMPARE(text().count(LogoHTML()), 1);
        QCOMPARE(test::ReadTestFile(pageFile), text().toLatin1());

        clickStyle(0);
        QVERIFY(text().contains(QLatin1String("<BODY>")));
        QCOMPARE(m_alert->asked, 0);
        QVERIFY(!panel()->HTMLEditAccepted);
    }

    // A title or style the page gets from elsewhere (not typed or clicked
    // here) shows as if it had been.
    void titleAndStyleFollowThePage()
    {
        m_window->ShowRedPill(2);
        QVERIFY(waitForPage());
        m_window->document().setTitle(QStringLiteral("From elsewhere"));
        QCOMPARE(panel()->txtTitle()->text(), QStringLiteral("From elsewhere"));
        QVERIFY(text().contains(QLatin1String("<TITLE>From elsewhere</TITLE>")));

        m_window->document().setStyle(QStringLiteral("Plum"));
        QCOMPARE(m_window->stylePicker()->selectedText(), QStringLiteral("Plum"));
        QVERIFY(text().contains(BuildBodyWithStyle(plumStyle()).trimmed()));
        QCOMPARE(m_alert->asked, 0);

        // A page opened anew shows its own title.
        m_window->document().clearPage();
        QCOMPARE(panel()->txtTitle()->text(), LoadStr(104));
    }

    void centredDivShowsCentredWhileTheTextKeepsIt()
    {
        m_window->ShowRedPill(2);
        m_alert->answers.enqueue(true);
        typeIntoHTML(QStringLiteral("x"));
        // The user replaces the body by hand.
        memHTML()->setPlainText(ReplaceAllNoCase(
            text(), QStringLiteral("<BODY>"), QStringLiteral("<BODY><div align=center id=d>Middle</div>")));
        panel()->pagePreview()->setCurrentIndex(0);
        QVERIFY(waitForPage());
        QVERIFY(text().contains(QLatin1String("<div align=center id=d>Middle</div>")));
        const QVariant shown
            = evaluate(*panel()->ctlHTML(),
                       QStringLiteral("(function(){var e=document.getElementById('d');"
                                      "return e.tagName + ' ' + getComputedStyle(e).textAlign;})()"));
        QVERIFY2(shown.toString().startsWith(QLatin1String("P ")), qPrintable(shown.toString()));
        QVERIFY2(shown.toString().contains(QLatin1String("center")), qPrintable(shown.toString()));
    }

    // The browser gets the page as it would be sent, with its style; the
    // build stage keeps no HTML text that a later save or send could take
    // for the page.
    void externalPreviewInTheBuildStageShowsThePageAsItIs()
    {
        RecordingLauncher launcher;
        m_window->ShowRedPill(2);
        clickStyle(2);
        QVERIFY(text().contains(QLatin1String("BGCOLOR")));
        m_window->ShowRedPill(1);
        QAction *item = m_window->findChild<QAction *>(QStringLiteral("ExternalPreview1"));
        QVERIFY(item->isEnabled());
        item->trigger();
        QCOMPARE(launcher.openedFiles, QStringList{PreviewCopyPath()});
        const TStyleChunk plum = plumStyle();
        const QString styled = PutBodyTag(
            BuildPageHTML(m_window->document().title(), m_window->document().blocks(), nullptr, true), &plum);
        QVERIFY(text().isEmpty());
        QCOMPARE(test::ReadTestFile(PreviewCopyPath()), styled.toLatin1());
        QVERIFY(m_prompt->questions.isEmpty());

        // Nothing to start it with: the user is told.
        launcher.succeeds = false;
        item->trigger();
        QCOMPARE(m_prompt->questionTexts(), QStringList{LoadStr(5079)});
    }

    void fullWindowPreviewAndBack()
    {
        m_window->ShowRedPill(2);
        QVERIFY(waitForPage());
        auto *pnlMain = m_window->findChild<QWidget *>(QStringLiteral("pnlMain"));
        QMenu *file = m_window->findChild<QMenu *>(QStringLiteral("menFile"));
        clickImgView();
        QVERIFY(panel()->isEnlarged());
        PageView *view = panel()->ctlHTML();
        QCOMPARE(view->parentWidget(), pnlMain);
        QTRY_VERIFY(pnlMain->width() > 631);
        QTRY_COMPARE(view->geometry(), QRect(2, 2, pnlMain->width() - 4, pnlMain->height() - 49 - 2));
        QVERIFY(!file->menuAction()->isEnabled());
        auto *panel3 = m_window->findChild<QWidget *>(QStringLiteral("Panel3"));
        QCOMPARE(panel3->geometry().bottom(), pnlMain->height() - 1);
        QVERIFY(waitForPage());

        clickImgView();
        QVERIFY(!panel()->isEnlarged());
        QCOMPARE(view->parentWidget()->objectName(), QStringLiteral("tabWebView"));
        QCOMPARE(view->geometry(), view->parentWidget()->rect());
        QTRY_COMPARE(pnlMain->size(), QSize(631, 433));
        QVERIFY(file->menuAction()->isEnabled());
    }

    // The enlarged page fills the screen; Escape puts it back, and the
    // keyboard returns to where it was (the title box here). Elsewhere
    // Escape is left to the controls.
    void escapeLeavesTheFullWindow()
    {
        m_window->ShowRedPill(2);
        QVERIFY(waitForPage());
        panel()->txtTitle()->setFocus();
        QVERIFY(m_window->isActiveWindow() || QTest::qWaitForWindowActive(m_window.get()));
        auto *imgView = m_window->findChild<ImageBox *>(QStringLiteral("imgView"));
        QTest::keyClick(imgView, Qt::Key_Space);
        QVERIFY(panel()->isEnlarged());
        QTRY_VERIFY(m_window->isFullScreen());
        QTRY_COMPARE(m_window->geometry(), m_window->screen()->geometry());
        QVERIFY(panel()->ctlHTML()->isAncestorOf(QApplication::focusWidget()));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!panel()->isEnlarged());
        QTRY_VERIFY(!m_window->isFullScreen());
        QTRY_COMPARE(m_window->centralWidget()->size(), QSize(631, 433));
        QCOMPARE(QApplication::focusWidget(), panel()->txtTitle());
        QCOMPARE(m_window->findChild<ImageBox *>(QStringLiteral("imgView"))->resourceName(),
                 QStringLiteral("Max_Up"));

        // Not enlarged: Escape in the title changes nothing of the stage.
        QTest::keyClick(panel()->txtTitle(), Qt::Key_Escape);
        QVERIFY(!panel()->isEnlarged());
        QCOMPARE(m_window->CurrentStage(), 2);
    }

    // The Phone toggle shows the page a second time, 390 pixels wide, beside
    // the normal view; both follow the page; off, the normal view has the
    // whole tab again. It stays beside the page when the page fills the screen.
    void phoneBesideTheNormalView()
    {
        m_window->ShowRedPill(2);
        QVERIFY(waitForPage());
        QVERIFY(!panel()->ctlPhone());
        panel()->pagePreview()->setCurrentIndex(1);  // from the HTML tab
        QCheckBox *phone = panel()->chkPhone();
        phone->setFocus();
        QTest::keyClick(phone, Qt::Key_Space);
        QVERIFY(phone->isChecked());
        QVERIFY(panel()->isWebTabActive());
        PageView *view = panel()->ctlHTML();
        PageView *onPhone = panel()->ctlPhone();
        QVERIFY(onPhone && onPhone->isVisible());
        QCOMPARE(onPhone->parentWidget(), view->parentWidget());
        // At most two fifths of the tab, the page drawn smaller; the normal
        // view keeps the rest.
        const QRect tab = view->parentWidget()->rect();
        const int width = qRound(tab.width() * 0.4);
        QCOMPARE(onPhone->geometry(), QRect(tab.right() - width + 1, 0, width, tab.height()));
        QVERIFY(view->geometry().right() < onPhone->geometry().left());
        QVERIFY(view->width() > width);
        QVERIFY(onPhone->waitForLoad(15000) && onPhone->lastLoadSucceeded());
        // The page lays out at the phone's width.
        QCOMPARE(evaluate(*onPhone, QStringLiteral("window.innerWidth")).toInt(), 390);
        QCOMPARE(evaluate(*onPhone, QStringLiteral("document.body.innerText")).toString().trimmed(),
                 QStringLiteral("Welcome to my page."));

        // A new title reaches both views.
        clickStyle(2);
        QVERIFY(waitForPage());
        QVERIFY(onPhone->waitForLoad(15000));
        QCOMPARE(evaluate(*onPhone, QStringLiteral("document.body.bgColor")).toString().toUpper(),
                 evaluate(*view, QStringLiteral("document.body.bgColor")).toString().toUpper());

        clickImgView();
        QCOMPARE(onPhone->parentWidget(), view->parentWidget());
        QTRY_COMPARE(onPhone->geometry().right(), view->parentWidget()->width() - 3);
        QVERIFY(onPhone->isVisible());
        // Up to a whole phone's width when the window fills the screen; laid
        // out 390 pixels wide whatever it is drawn at.
        QCOMPARE(onPhone->width(), qMin(390, qRound((view->parentWidget()->width() - 4) * 0.4)));
        QTRY_COMPARE(evaluate(*onPhone, QStringLiteral("window.innerWidth")).toInt(), 390);
        clickImgView();

        QTest::keyClick(phone, Qt::Key_Space);
        QVERIFY(!onPhone->isVisible());
        QCOMPARE(view->geometry(), view->parentWidget()->rect());
    }

    void thumbnailOfTheStyledPage()
    {
        addImage(QStringLiteral("graphics\\sun.png"));
        m_window->ShowRedPill(2);
        clickStyle(2);  // Plum: a dark purple page
        const QImage thumb = panel()->RenderThumbnail();
        QCOMPARE(thumb.size(), QSize(196, 229));
        // The page colour fills the lower part; the picture shows near the top.
        const QColor corner = thumb.pixelColor(180, 220);
        QVERIFY2(qAbs(corner.red() - 0x40) < 20 && corner.green() < 20 && qAbs(corner.blue() - 0x40) < 20,
                 qPrintable(corner.name()));
        bool sunSeen = false;
        for (int y = 0; y < 120 && !sunSeen; ++y)
            for (int x = 0; x < 100 && !sunSeen; ++x)
                sunSeen = thumb.pixelColor(x, y).red() > 220 && thumb.pixelColor(x, y).blue() < 60;
        QVERIFY(sunSeen);
        if (!qEnvironmentVariableIsEmpty("VELMORA_SCREENSHOTS"))
            thumb.save(qEnvironmentVariable("VELMORA_SCREENSHOTS") + QStringLiteral("/thumbnail.png"));
    }

    void screenshotOfTheStyledPreview()
    {
        if (qEnvironmentVariableIsEmpty("VELMORA_SCREENSHOTS"))
            QSKIP("set VELMORA_SCREENSHOTS to a folder to take the pictures");
        QFile::copy(QStringLiteral(":/seed/HTMLFiles/graphics/button.gif"),
                    JoinPath(GraphicsFolder(), QStringLiteral("button.gif")));
        m_window->document().setTitle(QStringLiteral("My Page"));
        auto heading = NewChunk(bkHeading);
        heading->Heading()->Size = QStringLiteral("1 (Largest)");
        heading->Heading()->Text = QStringLiteral("Hello from the sea");
        heading->Heading()->Align = 2;
        addBlock(0, std::move(heading));
        addImage(QStringLiteral("graphics\\sun.png"));
        m_window->ShowRedPill(2);
        clickStyle(1);
        QVERIFY(waitForPage());
        panel()->ctlHTML()->waitForPaint(3000);
        m_window->grab().save(qEnvironmentVariable("VELMORA_SCREENSHOTS")
                              + QStringLiteral("/preview-stage.png"));
        clickImgView();
        QVERIFY(waitForPage());
        panel()->ctlHTML()->waitForPaint(3000);
        m_window->grab().save(qEnvironmentVariable("VELMORA_SCREENSHOTS")
                              + QStringLiteral("/preview-full.png"));
        clickImgView();
        panel()->pagePreview()->setCurrentIndex(1);
        m_window->grab().save(qEnvironmentVariable("VELMORA_SCREENSHOTS")
                              + QStringLiteral("/preview-html.png"));
    }
};

QTEST_MAIN(TestPreviewStage)
#include "tst_previewstage.moc"
