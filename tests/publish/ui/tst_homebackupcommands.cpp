// File > Back Up... and File > Restore..., driven through their real
// dialogs: a backup with a passphrase restored into another home, the list
// of changes shown first, a file changed here kept unless the box is ticked.
#include "base/appfolders.h"
#include "base/settingsstore.h"
#include "publish/serverstore.h"
#include "publish/ui/homebackupcommands.h"
#include "publish/ui/restoreplandialog.h"
#include "support/standins/scriptedprompt.h"
#include "support/testsupport.h"

#include <memory>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QQueue>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace velmora;
using namespace velmora::test;

class TestHomeBackupCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void backedUpHomeComesBackInAnotherHome();

private:
    // Opens the home `name` with its own settings file, as a start does.
    void useHome(const QString &name);
    // Answers the restore's list of changes when it shows: ticks the box
    // when `replaceLocal`, and returns the list's text in `shown`.
    void answerPlan(bool replaceLocal, QString *shown);

    QTemporaryDir m_dir;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<QMenu> m_menu;
    HomeBackupCommands *m_commands = nullptr;
    QQueue<QString> m_passphrases;
};

void TestHomeBackupCommands::init()
{
    m_prompt = std::make_unique<ScriptedPrompt>();
    m_window = std::make_unique<QWidget>();
    m_menu = std::make_unique<QMenu>();
    m_commands = new HomeBackupCommands(m_menu.get(), m_window.get());
    m_commands->setPassphraseAsker([this](QWidget *, const QString &) {
        return m_passphrases.isEmpty() ? QString() : m_passphrases.dequeue();
    });
}

void TestHomeBackupCommands::cleanup()
{
    m_window.reset();
    m_menu.reset();
    m_prompt.reset();
}

void TestHomeBackupCommands::useHome(const QString &name)
{
    QVERIFY(InitAppFolder(m_dir.filePath(name)));
    SettingsStore::setSharedPath(m_dir.filePath(name + ".ini"));
    QVERIFY(SettingsStore::shared().openAppSubKey(QString(), true));
}

void TestHomeBackupCommands::answerPlan(bool replaceLocal, QString *shown)
{
    QTimer::singleShot(0, this, [this, replaceLocal, shown] {
        auto *dialog = qobject_cast<RestorePlanDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            answerPlan(replaceLocal, shown);
            return;
        }
        *shown = dialog->findChild<QPlainTextEdit *>("txtChanges")->toPlainText();
        // VELMORA_SCREENSHOTS=DIR keeps a picture of the list, to look at.
        if (const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOTS"); !folder.isEmpty())
            dialog->grab().save(folder + QStringLiteral("/restore-plan.png"));
        if (replaceLocal)
            dialog->findChild<QCheckBox *>("chkReplaceLocal")->setChecked(true);
        dialog->findChild<QAbstractButton *>("btnRestore")->click();
    });
}

void TestHomeBackupCommands::backedUpHomeComesBackInAnotherHome()
{
    QVERIFY(m_menu->findChild<QAction *>("menFileBackUp"));
    QVERIFY(m_menu->findChild<QAction *>("menFileRestore"));

    useHome("first");
    tWWWServerType1 server;
    server.Name = "My Web Server";
    server.Address = "ftp.example.net";
    server.Password = "open sesame";
    QVERIFY(SaveServerList(SettingsStore::shared(), {server}).Saved);
    WriteTestFile(AppFolder() + "/save/Notes.qmp", "my page");
    const QString backup = m_dir.filePath("all.vbak");
    m_prompt->saveFiles << backup;
    m_passphrases << "pass phrase"
                  << "pass phrase";
    m_commands->backUp();
    QVERIFY(QFile::exists(backup));
    QVERIFY2(m_prompt->questions.last().text.contains("sealed with the passphrase"),
             qPrintable(m_prompt->questions.last().text));

    // Another computer: the list first, then the passwords back.
    useHome("second");
    QString shown;
    m_prompt->openFiles << backup;
    m_passphrases << "wrong"
                  << "pass phrase";
    answerPlan(false, &shown);
    m_commands->restore();
    QVERIFY2(shown.contains("add: home/save/Notes.qmp") && shown.contains("add: server \"My Web Server\""),
             qPrintable(shown));
    QVERIFY(m_prompt->questionTexts().join('\n').contains("The passphrase does not open"));
    QCOMPARE(ReadTestFile(AppFolder() + "/save/Notes.qmp"), QByteArray("my page"));
    const ServerList restored = LoadServerList(SettingsStore::shared());
    QCOMPARE(restored.size(), 1);
    QCOMPARE(restored.first().Password, QStringLiteral("open sesame"));

    // Changed here since: kept, unless the box is ticked.
    const QString notes = AppFolder() + "/save/Notes.qmp";
    WriteTestFile(notes, "changed here");
    {
        QFile file(notes);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(
            file.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
    }
    for (const bool tick : {false, true}) {
        m_prompt->openFiles << backup;
        m_passphrases << "";
        answerPlan(tick, &shown);
        m_commands->restore();
        QVERIFY2(shown.contains("keep (changed here): home/save/Notes.qmp"), qPrintable(shown));
        QCOMPARE(ReadTestFile(notes), tick ? QByteArray("my page") : QByteArray("changed here"));
    }
}

QTEST_MAIN(TestHomeBackupCommands)
#include "tst_homebackupcommands.moc"
