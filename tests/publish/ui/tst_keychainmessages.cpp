// What the program tells the user about where passwords went, in the three
// situations a desktop can be in: no keychain, one running unlocked, one
// locked that cannot ask. Run with VELMORA_SCREENSHOTS=FOLDER, it also keeps
// a picture of each message there, drawn as the program's message box.
#include "base/settingsstore.h"
#include "publish/keychain.h"
#include "publish/passwordplace.h"
#include "publish/serverstore.h"
#include "publish/ui/passwordplacemessages.h"
#include "support/secretservicefixture.h"
#include "support/standins/scriptedprompt.h"

#include <memory>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

// The three slots share one Secret Service fixture, while init gives each of them a new prompt,
// parent window and temporary folder.
class TestKeychainMessages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    // In this order: a process keeps the session bus it first reached.
    void withoutKeychainTheMessageSaysWhereAndWhy();
    void unlockedKeychainMessageAndTheOfferToMove();
    void lockedKeychainMessageSaysTheFileWasUsed();

private:
    // Saves the server `name` with a password and returns what the user
    // was told of it.
    QString saveAndListen(const QString &name);
    static void keepPicture(const QString &name, QMessageBox::Icon icon, const QString &text,
                            QMessageBox::StandardButtons buttons = QMessageBox::Ok);

    SecretServiceFixture m_keychain;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestKeychainMessages::init()
{
    m_prompt = std::make_unique<ScriptedPrompt>();
    m_window = std::make_unique<QWidget>();
    m_dir = std::make_unique<QTemporaryDir>();
    // The messages are parented to this test's window, which cleanup destroys after clearing the
    // notice.
    PasswordPlaceMessages::install(m_window.get());
}

void TestKeychainMessages::cleanup()
{
    // The notice is cleared before the window goes, so no message is left aimed at a destroyed
    // window.
    SetPasswordPlaceNotice({});
    m_window.reset();
    m_prompt.reset();
}

// Saves into settings.ini in the temporary folder and appends to whatever list is already there.
// It returns an empty string when the save fails or when no new question arrives within 5 seconds.
QString TestKeychainMessages::saveAndListen(const QString &name)
{
    SettingsStore store(m_dir->filePath("settings.ini"));
    ServerList servers = LoadServerList(store);
    tWWWServerType1 server;
    server.Name = name;
    server.Address = "ftp.example.net";
    server.Password = "typed password";
    servers << server;
    // The count is taken before saving, so only a question asked by this save counts.
    const qsizetype asked = m_prompt->questions.size();
    if (!SaveServerList(store, servers).Saved)
        return {};
    // The message can come after SaveServerList returns, so the test waits while events are
    // processed.
    if (!QTest::qWaitFor([&] { return m_prompt->questions.size() > asked; }, 5000))
        return {};
    return m_prompt->questions.last().text;
}

// Static and silent without the variable. When it is set, it shows a real message box and saves
// it, for example as keychain-none.png.
void TestKeychainMessages::keepPicture(const QString &name, QMessageBox::Icon icon, const QString &text,
                                       QMessageBox::StandardButtons buttons)
{
    const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    // The box the program's prompt shows.
    QMessageBox box(icon, QApplication::applicationName(), text, buttons);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(box.grab().save(folder + u'/' + name + QStringLiteral(".png")));
}

void TestKeychainMessages::withoutKeychainTheMessageSaysWhereAndWhy()
{
    // The keychain is turned on but the session bus points to the fixture's absent address, so no
    // keychain can be reached.
    qputenv("VELMORA_KEYCHAIN", "1");
    qputenv("DBUS_SESSION_BUS_ADDRESS", SecretServiceFixture::absentBus().toUtf8());
    const QString told = saveAndListen("My Web Server");
    // The key file is settings.key beside settings.ini in the same temporary folder.
    QVERIFY2(told.contains("was sealed in the key file " + m_dir->filePath("settings.key")),
             qPrintable(told));
    QVERIFY2(told.contains("not in your desktop's keychain"), qPrintable(told));
    QCOMPARE(m_prompt->questions.last().kind, PromptKind::Information);
    // Once per run.
    const qsizetype asked = m_prompt->questions.size();
    SettingsStore store(m_dir->filePath("settings.ini"));
    ServerList servers = LoadServerList(store);
    servers.first().Password = "changed";
    QVERIFY(SaveServerList(store, servers).Saved);
    QTest::qWait(50);
    // A second save that changes the password, followed by 50 ms of events, must add no question.
    QCOMPARE(m_prompt->questions.size(), asked);
    keepPicture("keychain-none", QMessageBox::Information, told);
}

void TestKeychainMessages::unlockedKeychainMessageAndTheOfferToMove()
{
    // Skips with the fixture's own error text when no Secret Service can be started.
    if (!m_keychain.start())
        QSKIP(qPrintable(QStringLiteral("no Secret Service for the test: ") + m_keychain.errorString()));
    // A password sealed before the keychain ran.
    qputenv("VELMORA_KEYCHAIN", "0");
    SettingsStore store(m_dir->filePath("settings.ini"));
    tWWWServerType1 old;
    old.Name = "Old Server";
    old.Address = "ftp.example.net";
    old.Password = "sealed one";
    QVERIFY(SaveServerList(store, {old}).Saved);
    qputenv("VELMORA_KEYCHAIN", "1");

    // One Yes is queued for the offer to move, so the move goes ahead.
    m_prompt->answers << PromptAnswer::Yes;
    PasswordPlaceMessages::offerKeychainMove(m_window.get(), store);
    // Two questions follow: the offer first, then one further message.
    QCOMPARE(m_prompt->questions.size(), 2);
    const QString offer = m_prompt->questions.first().text;
    QVERIFY2(offer.contains("Old Server") && offer.contains("Move them into the keychain?"),
             qPrintable(offer));
    QCOMPARE(ServerPasswordPlace(store, "Old Server"), PasswordPlace::Keychain);
    // The sealed password is now read back from the keychain under the server's name.
    QCOMPARE(Keychain::read("Old Server").Password, QStringLiteral("sealed one"));
    keepPicture("keychain-offer-to-move", QMessageBox::Question, offer, QMessageBox::Yes | QMessageBox::No);
    // Asked once per settings file.
    PasswordPlaceMessages::offerKeychainMove(m_window.get(), store);
    // A second call with the same store asks nothing more.
    QCOMPARE(m_prompt->questions.size(), 2);

    // This opens the same settings.ini, so the new server is added beside Old Server.
    const QString told = saveAndListen("My Web Server");
    QVERIFY2(told.contains("is kept in your desktop's keychain, where it is listed as "
                           "\"Quomar Velmora: My Web Server\""),
             qPrintable(told));
    keepPicture("keychain-unlocked", QMessageBox::Information, told);
}

void TestKeychainMessages::lockedKeychainMessageSaysTheFileWasUsed()
{
    if (m_keychain.busAddress().isEmpty())
        QSKIP("no Secret Service for the test");
    // The keychain is locked, so saving must fall back to the key file.
    QVERIFY(m_keychain.lock());
    const QString told = saveAndListen("My Web Server");
    QVERIFY2(told.contains("was sealed in the key file") && told.contains("locked"), qPrintable(told));
    keepPicture("keychain-locked", QMessageBox::Information, told);
}

QTEST_MAIN(TestKeychainMessages)
#include "tst_keychainmessages.moc"
