/*
 * Tests a server connection and puts what it found into words. TestConnection picks a path by
 * session and protocol: a Git session only asks the remote about its branch, S3 lists the prefix,
 * and the rest log in (or reach the folder), then try the server's folder and count what it holds.
 * ConnectionTestOptions gives the short waits such a test uses. ConnectionTest makes its session
 * when constructed, runs TestConnection once on a QThread, keeps the answer in m_result and
 * signals finished() when the thread ends.
 */
#include "publish/connectiontest.h"

#include "base/stringtable.h"
#include "publish/gitpagessession.h"
#include "publish/knownhosts.h"
#include "publish/s3protocol.h"
#include "publish/serveraddress.h"
#include "publish/sessionfactory.h"

#include <algorithm>
#include <QThread>

namespace velmora {

namespace {

// String table ids for LoadStr.
enum Text {
    TextPasswordUnreadable = 9502,
    TextFingerprint = 9606,
    TextFailed = 10160,
    TextLoggedIn = 10161,
    TextFolderThere = 10162,
    TextLoginFolderHolds = 10163,
    TextItHolds = 10164,
    TextFolderHolds = 10165,
    TextFolderEntered = 10166,
    TextFolderNotYet = 10167,
    TextFolderNotEntered = 10168,
    TextFlatFolderMissing = 10169,
    TextNothing = 10170,
    TextOneFile = 10171,
    TextFiles = 10172,
    TextOneFolder = 10173,
    TextFolders = 10174,
    TextBoth = 10175,
    TextTrustWhenSending = 10176,
    TextBranchThere = 11816,
    TextBranchNotYet = 11817,
    TextStorageHolds = 11710,
};

// A person waits for the answer: a server that says nothing is given up on
// sooner than during an upload.
constexpr int TestTimeoutSeconds = 15;

// "3 files and 1 folder", "nothing yet".
QString contents(const QList<RemoteEntry> &entries)
{
    // "." and ".." are skipped, as listings can include them. E.g. 3 files and 1 folder give
    // TextBoth with TextFiles for 3 and TextOneFolder; none of either gives TextNothing.
    int files = 0;
    int folders = 0;
    for (const RemoteEntry &entry : entries) {
        if (entry.name == QLatin1String(".") || entry.name == QLatin1String(".."))
            continue;
        ++(entry.isDirectory ? folders : files);
    }
    const QString fileText = files == 1 ? LoadStr(TextOneFile) : LoadStr(TextFiles).arg(files);
    const QString folderText = folders == 1 ? LoadStr(TextOneFolder) : LoadStr(TextFolders).arg(folders);
    if (files == 0 && folders == 0)
        return LoadStr(TextNothing);
    if (folders == 0)
        return fileText;
    if (files == 0)
        return folderText;
    return LoadStr(TextBoth).arg(fileText, folderText);
}

bool namesEntry(const QList<RemoteEntry> &entries, const QString &name)
{
    return std::any_of(entries.begin(), entries.end(), [&](const RemoteEntry &e) { return e.name == name; });
}

// What the server's folder holds, or why it cannot be entered.
QString folderFindings(FtpSession &session, const tWWWServerType1 &server, bool toFolder, bool &found)
{
    QList<RemoteEntry> entries;
    const QString directory = server.Directory;
    // No folder set means the login folder itself. found is true even if the listing fails, and
    // then the empty text leaves only the login line.
    if (directory.isEmpty()) {
        found = true;
        if (!session.listDirectory(QString(), entries))
            return {};
        return LoadStr(toFolder ? TextItHolds : TextLoginFolderHolds).arg(contents(entries));
    }
    // Listed before the folder is tried: whether it is missing or refused.
    const QString first = directory.section(u'/', 0, 0, QString::SectionSkipEmpty);
    const bool listed = session.listDirectory(QString(), entries);
    // The listing's error is dropped so that it cannot stand in for the change of folder's.
    session.clearError();
    const bool missing = listed && !first.isEmpty() && !namesEntry(entries, first);
    if (session.changeDirectory(directory)) {
        found = true;
        entries.clear();
        if (!session.listDirectory(QString(), entries))
            return LoadStr(TextFolderEntered).arg(directory);
        return LoadStr(TextFolderHolds).arg(directory, contents(entries));
    }
    found = false;
    // The reason is taken before the error is cleared.
    const QString why = session.errorText();
    session.clearError();
    // A flat-folder server's missing folder gets its own message, ahead of the missing-or-refused
    // choice.
    if (server.FlatDir)
        return LoadStr(TextFlatFolderMissing).arg(directory);
    return missing ? LoadStr(TextFolderNotYet).arg(directory)
                   : LoadStr(TextFolderNotEntered).arg(directory, why);
}

}  // namespace

FtpOptions ConnectionTestOptions(const tWWWServerType1 &server, const QString &settingsFile)
{
    FtpOptions options;
    // All three waits are 15 seconds.
    options.connectTimeoutSeconds = options.responseTimeoutSeconds = options.stallSeconds
        = TestTimeoutSeconds;
    options.knownHostsFile = KnownHostsFileFor(settingsFile);
    options.trustedCertificate = server.TrustedCertificate;
    options.privateKeyFile = server.KeyFile;
    options.branch = server.Branch;
    options.endpoint = server.Endpoint;
    options.region = server.Region;
    return options;
}

ConnectionTestResult TestConnection(FtpSession &session, const tWWWServerType1 &server)
{
    ConnectionTestResult result;
    // The stored password could not be read and none was typed, so no connection is tried.
    if (server.PasswordUnreadable && server.Password.isEmpty()) {
        result.Text = LoadStr(TextPasswordUnreadable).arg(server.PasswordProblem);
        return result;
    }
    ServerAddress address;
    QString problem;
    if (!ParseServerAddress(server.Address, address, &problem)) {
        result.Text = LoadStr(TextFailed).arg(problem);
        return result;
    }
    // A Git server is only asked which branches it has: a test fetches
    // nothing.
    auto *git = dynamic_cast<GitPagesSession *>(&session);
    bool branchThere = false;
    // The session's type, not the address, chooses the Git path.
    const bool answered
        = git ? git->lookAtRemote(server.Address, server.UserName, server.Password, branchThere)
              : session.connectToHost(server.Address, server.UserName, server.Password);
    if (!answered) {
        // A host whose identity was refused adds its fingerprint and how to trust it, one line
        // each.
        QStringList lines{LoadStr(TextFailed).arg(session.errorText())};
        if (const ServerIdentity refused = session.refusedIdentity(); !refused.isEmpty())
            lines << LoadStr(TextFingerprint).arg(refused.Fingerprint) << LoadStr(TextTrustWhenSending);
        result.Text = lines.join(u'\n');
        // Disconnected even after a failed connect.
        session.disconnect();
        return result;
    }
    result.LoggedIn = true;
    if (git) {
        // Without a host, the address's folder names the remote; otherwise host:port does.
        const QString where = address.Host.isEmpty() ? address.Folder : address.hostAndPort();
        result.FolderFound = branchThere;
        result.Text = LoadStr(branchThere ? TextBranchThere : TextBranchNotYet).arg(where, git->branch());
        return result;
    }
    if (address.Protocol == ServerProtocol::S3) {
        // The session listed the prefix to connect; what it holds is all
        // there is to say, a prefix being no folder to enter.
        QList<RemoteEntry> entries;
        const QString endpoint = S3EndpointOrDefault(server.Endpoint, server.Region);
        result.Text = LoadStr(TextLoggedIn).arg(endpoint, server.UserName);
        // FolderFound is whether the prefix could be listed.
        result.FolderFound = session.listDirectory(QString(), entries);
        result.Text
            += u' '
               + (result.FolderFound ? LoadStr(TextStorageHolds).arg(server.Address, contents(entries))
                                     : session.errorText());
        session.disconnect();
        return result;
    }
    const bool toFolder = address.Protocol == ServerProtocol::Folder;
    // An empty user name is shown as anonymous; only the text changes.
    const QString login = server.UserName.isEmpty() ? QStringLiteral("anonymous") : server.UserName;
    const QString reached = toFolder ? LoadStr(TextFolderThere).arg(address.Folder)
                                     : LoadStr(TextLoggedIn).arg(address.hostAndPort(), login);
    const QString findings = folderFindings(session, server, toFolder, result.FolderFound);
    result.Text = findings.isEmpty() ? reached : reached + u' ' + findings;
    session.disconnect();
    return result;
}

ConnectionTest::ConnectionTest(const tWWWServerType1 &server, const FtpOptions &options, QObject *parent)
    : QObject(parent), m_server(server), m_session(MakeSession(server.Address, options))
{ }

ConnectionTest::~ConnectionTest()
{
    // Only a started test has a worker. It is cancelled and waited for because its lambda uses
    // this.
    if (m_thread) {
        cancel();
        m_thread->wait();
        delete m_thread;
    }
}

void ConnectionTest::start()
{
    // A test runs once; later calls do nothing, even after it finished.
    if (m_thread)
        return;
    // m_result is written on the worker; finished() is emitted after the thread ends and delivered
    // on this object's thread, so a slot reading result() sees it complete.
    m_thread = QThread::create([this] { m_result = TestConnection(*m_session, m_server); });
    connect(m_thread, &QThread::finished, this, &ConnectionTest::finished);
    m_thread->start();
}

void ConnectionTest::cancel()
{
    // Passed to the session; usable before start(), since the session exists from construction.
    m_session->cancel();
}

bool ConnectionTest::isRunning() const
{
    return m_thread && m_thread->isRunning();
}

}  // namespace velmora
