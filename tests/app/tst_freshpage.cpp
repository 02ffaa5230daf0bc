// What is written and sent is the page as it is now: a newcomer's path
// through the real window (a template saved under a name, a heading
// changed, File > Save, the page sent to a folder), the page file, the
// uploaded page and the thumbnail compared with the preview after each
// step, and a hand edit of the HTML that is sent only while it belongs to
// the blocks it was made on.
#include "app/mainwindow.h"
#include "base/appfolders.h"
#include "base/pathhelpers.h"
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "base/ui/imagebox.h"
#include "documents/documentformat.h"
#include "documents/ui/filecommands.h"
#include "html/ui/previewpanel.h"
#include "model/ui/buildcanvas.h"
#include "model/ui/buildpanel.h"
#include "publish/serverstore.h"
#include "publish/ui/joywindow.h"
#include "publish/ui/sendpanel.h"
#include "support/standins/scriptedhtmlalert.h"
#include "support/standins/scriptedprompt.h"
#include "support/testsupport.h"

#include <memory>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

constexpr int UploadWaitMs = 60000;

// How many pixels of two pictures of one size differ clearly.
int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            if (qAbs(p.red() - q.red()) + qAbs(p.green() - q.green()) + qAbs(p.blue() - q.blue()) > 60)
                ++count;
        }
    }
    return count;
}

// Line ends aside: a page file and the page on the server.
QByteArray lines(QByteArray text)
{
    return text.replace("\r\n", "\n");
}

}  // namespace

class TestFreshPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<ScriptedHtmlAlert> m_alert;
    std::unique_ptr<MainWindow> m_window;
    QString m_site;

    PreviewPanel *preview() const { return m_window->previewPanel(); }
    QString document() const { return JoinPath(DocumentFolder(), QStringLiteral("Fam.qmp")); }
    QString pageFile() const { return JoinPath(HTMLFolder(), QStringLiteral("Fam.html")); }
    QString sentPage() const { return m_site + QStringLiteral("/Fam.html"); }
    QImage thumbnail() const { return QImage(document() + QStringLiteral(".bmp")); }

    // Keys pressed where the keyboard is in the window (the window is the
    // active one again once the upload's windows have gone).
    void keys(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : m_window.get(), key, modifiers);
    }
    // The heading block is chosen on the page and retyped in its box.
    void retypeHeading(const QString &words)
    {
        m_window->buildPanel()->canvas().HighLightBlock(0);
        auto *box = m_window->findChild<QLineEdit *>(QStringLiteral("txtHeading"));
        QVERIFY(box && box->isVisible());
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, words);
        QCOMPARE(m_window->document().block(0)->Heading()->Text, words);
    }
    bool send()
    {
        m_window->ShowRedPill(3);
        if (m_window->CurrentStage() != 3) {
            qWarning() << "not sent: stage" << m_window->CurrentStage() << m_prompt->questionTexts();
            return false;
        }
        QSignalSpy ended(m_window->sendPanel(), &SendPanel::uploadEnded);
        QTest::mouseClick(m_window->sendPanel()->imgUpload(), Qt::LeftButton, {}, QPoint(32, 32));
        if (!QTest::qWaitFor([&] { return ended.size() == 1; }, UploadWaitMs)) {
            qWarning() << "not sent: no end";
            return false;
        }
        return ended.first().first().toBool();
    }
    // The preview stage shows `html` as its text.
    QByteArray previewNow()
    {
        m_window->ShowRedPill(2);
        return preview()->HTMLText().toLatin1();
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TempHome>();
        QVERIFY(InitAppFolder(m_home->path(QStringLiteral("seeded"))));
        OpenAppSubKey(QString(), true);
        m_prompt = std::make_unique<ScriptedPrompt>();
        m_alert = std::make_unique<ScriptedHtmlAlert>();
        TfrmJoy::setRunner([](TfrmJoy &joy) {
            joy.show();
            QTest::mouseClick(joy.btnJoy(), Qt::LeftButton);
        });
        const QString folder = m_home->path(QStringLiteral("web"));
        QVERIFY(QDir().mkpath(folder));
        m_site = folder + QStringLiteral("/site");
        tWWWServerType1 server;
        server.Name = QStringLiteral("My folder");
        server.Address = QStringLiteral("file://") + folder;
        server.Directory = QStringLiteral("site");
        server.URL = QStringLiteral("http://www.family.example/");
        QVERIFY(SaveServerList(SettingsStore::shared(), {server}).Saved);
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        TfrmJoy::setRunner(nullptr);
        if (m_window)
            m_window->document().setModified(false);
        m_window.reset();
        m_alert.reset();
        m_prompt.reset();
        m_home.reset();
    }

    void thePageSentIsThePageAsItIsNow()
    {
        // "Family Page", saved as "Fam".
        m_window->fileCommands()->DoTemplate(JoinPath(TemplateFolder(), QStringLiteral("Family Page.qmt")),
                                             false);
        QCOMPARE(m_window->CurrentStage(), 1);
        m_prompt->saveFiles.enqueue(document());
        keys(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_window->document().fileName(), document());
        const QImage before = thumbnail();
        QVERIFY(!before.isNull());
        QVERIFY(ReadTestFile(pageFile()).contains("The Morgan Family"));

        // A new heading, saved with Ctrl+S: the document, its page file and
        // its thumbnail all have it.
        retypeHeading(QStringLiteral("WWWWWWWWWWWW"));
        keys(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!m_window->document().isModified());
        PageState saved;
        ReadDocument(document(), saved);
        QCOMPARE(saved.BlockList[0]->Heading()->Text, QStringLiteral("WWWWWWWWWWWW"));
        QVERIFY(ReadTestFile(pageFile()).contains("WWWWWWWWWWWW</H1>"));
        QVERIFY(!ReadTestFile(pageFile()).contains("The Morgan Family</H1>"));
        const QImage after = thumbnail();
        QVERIFY2(differingPixels(before, after) > 200, "the thumbnail still shows the old heading");

        // Sent: the page on the server is the page in the preview now.
        QVERIFY(send());
        QVERIFY(m_prompt->questions.isEmpty());
        QCOMPARE(lines(ReadTestFile(sentPage())), lines(ReadTestFile(pageFile())));
        QCOMPARE(lines(ReadTestFile(sentPage())), lines(previewNow()));
        QVERIFY(ReadTestFile(sentPage()).contains("WWWWWWWWWWWW</H1>"));

        // A hand edit goes with the page while it belongs to these blocks.
        m_alert->answers.enqueue(true);
        preview()->pagePreview()->setCurrentIndex(1);
        preview()->memHTML()->setFocus();
        preview()->memHTML()->moveCursor(QTextCursor::End);
        QTest::keyClicks(preview()->memHTML(), QStringLiteral("<!-- by hand -->"));
        QVERIFY(send());
        QVERIFY(ReadTestFile(sentPage()).contains("<!-- by hand -->"));
        QCOMPARE(lines(ReadTestFile(sentPage())), lines(previewNow()));

        // Back to the blocks: asked first; the next page sent is made from
        // the blocks as they are then, without the edit.
        m_prompt->answers.enqueue(PromptAnswer::Yes);
        m_window->ShowRedPill(1);
        QCOMPARE(m_prompt->questionTexts(), QStringList{LoadStr(102)});
        retypeHeading(QStringLiteral("Our Family"));
        keys(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(send());
        const QByteArray sent = ReadTestFile(sentPage());
        QVERIFY(sent.contains("Our Family</H1>"));
        QVERIFY(!sent.contains("<!-- by hand -->"));
        QCOMPARE(lines(sent), lines(ReadTestFile(pageFile())));
        QCOMPARE(lines(sent), lines(previewNow()));
        QCOMPARE(m_prompt->questions.size(), 1);
    }

    // A thumbnail made in the build stage leaves nothing behind that a
    // later save could take for the page.
    void saveInTheBuildStageTwiceShowsTheSecondPage()
    {
        m_window->fileCommands()->DoTemplate(JoinPath(TemplateFolder(), QStringLiteral("Family Page.qmt")),
                                             false);
        m_prompt->saveFiles.enqueue(document());
        keys(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(preview()->HTMLText().isEmpty());
        retypeHeading(QStringLiteral("Second"));
        keys(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(preview()->HTMLText().isEmpty());
        QVERIFY(ReadTestFile(pageFile()).contains("Second</H1>"));
        QCOMPARE(preview()->pageHTML().toLatin1(), ReadTestFile(pageFile()));
    }
};

QTEST_MAIN(TestFreshPage)
#include "tst_freshpage.moc"
