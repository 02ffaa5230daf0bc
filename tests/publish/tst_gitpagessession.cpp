// Publishing to a Git host's pages through the real upload engine: a bare
// repository reached by a local path and through OpenSSH's sshd on
// 127.0.0.1. The branch is read back with the git program.
#include "base/appfolders.h"
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "publish/connectiontest.h"
#include "publish/gitpagessession.h"
#include "publish/knownhosts.h"
#include "publish/serveraddress.h"
#include "publish/sessionfactory.h"
#include "publish/uploadengine.h"
#include "support/secureserverfixture.h"
#include "support/testsupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// The page refers to both resources, and both are listed in the UploadJob made by makeJob.
const QByteArray PageText = "<html>\n<head><title>Family Page</title></head>\n"
                            "<body><img src=\"graphics/photo.gif\"><img src=\"backgrnd/waves.jpg\"></body>\n"
                            "</html>\n";

// Each byte is (i*31 + seed) & 0xff, so different seeds give different contents of the same size.
// For example, with seed 1, byte 1 is 32.
QByteArray binaryBytes(int size, char seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + seed) & 0xff);
    return bytes;
}

// Collects what one run of the upload engine reported: whether it succeeded, the failure kind,
// every message raised, the server identity it refused and the result for each file.
struct Run {
    bool succeeded = false;
    UploadEngine::Failure failure = UploadEngine::Failure::None;
    QStringList messages;
    ServerIdentity refused;
    QList<UploadEngine::FileResult> results;
};

// The git program, run in `folder`: its standard output; its complaint is
// shown unless `quiet`.
QByteArray git(const QString &folder, const QStringList &arguments, bool *ok = nullptr, bool quiet = false)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    // The -c settings give git a committer name and address and let it accept repositories owned
    // by another user. The SSH test hands the repository to the login user with chown.
    process.start(QStringLiteral("git"),
                  QStringList{"-c", "user.name=Someone Else", "-c", "user.email=else@example.invalid", "-c",
                              "safe.directory=*"}
                      + arguments);
    // A git command that takes longer than 30 seconds counts as failed.
    const bool finished = process.waitForFinished(30000);
    const bool worked = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (ok)
        *ok = worked;
    if (!worked && !quiet)
        qWarning("git %s: %s", qPrintable(arguments.join(' ')), process.readAllStandardError().constData());
    // Standard output is returned even on failure. Callers that care check ok.
    return process.readAllStandardOutput();
}

// A session whose branch someone else moves on just before it commits.
class MovedMeanwhileSession : public GitPagesSession
{
public:
    MovedMeanwhileSession(const FtpOptions &options, std::function<void()> moveBranch)
        : GitPagesSession(options), m_moveBranch(std::move(moveBranch))
    { }
    bool finishUpload() override
    {
        // std::exchange empties m_moveBranch before calling it, so the branch is moved only on the
        // first finishUpload.
        if (m_moveBranch)
            std::exchange(m_moveBranch, nullptr)();
        return GitPagesSession::finishUpload();
    }

private:
    std::function<void()> m_moveBranch;
};

}  // namespace

class TestGitPagesSession : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void publishCommitsThePageOnceAndNothingWhenUnchanged_data();
    void publishCommitsThePageOnceAndNothingWhenUnchanged();
    void branchMovedMeanwhileKeepsTheOtherCommit();
    void everyServerNameMakesOneFolderOfItsOwn();
    void namesLeadingOutOrIntoGitAreRefused_data();
    void namesLeadingOutOrIntoGitAreRefused();
    void overSshTheHostKeyIsTrustedFirstAndTheKeyChecked();

private:
    UploadJob makeJob(const QString &address);
    Run run(const UploadJob &job, const FtpSessionFactory &makeSession = {});
    QString makeBareRepository(const QString &folder);
    // The file at `path` in the tip of `branch` of the bare repository.
    QByteArray fileInBranch(const QString &branch, const QString &path);
    QStringList commitSubjects(const QString &branch);

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<QTemporaryDir> m_work;
    QString m_bare;
};

void TestGitPagesSession::init()
{
    // Each test gets a fresh home, so HTMLFolder(), the settings file and the clone folders are
    // fresh too. The bare repository is also rebuilt.
    m_home = std::make_unique<TempHome>();
    m_work = std::make_unique<QTemporaryDir>();
    WriteTestFile(HTMLFolder() + "/Family Page.html", PageText);
    WriteTestFile(HTMLFolder() + "/graphics/photo.gif", binaryBytes(70000, 1));
    WriteTestFile(HTMLFolder() + "/backgrnd/waves.jpg", binaryBytes(900, 2));
    m_bare = makeBareRepository(m_work->filePath("site.git"));
}

void TestGitPagesSession::cleanup()
{
    // The work folder is removed while the home still exists, the reverse of the order init made
    // them.
    m_work.reset();
    m_home.reset();
}

QString TestGitPagesSession::makeBareRepository(const QString &folder)
{
    bool ok = false;
    git(m_work->path(), {"init", "-q", "--bare", folder}, &ok);
    // Another branch of the repository, which publishing leaves alone.
    const QString seed = folder + ".seed";
    // A separate repository with a "main" branch is pushed into the bare one. The bare repository
    // thus holds project history that publishing must leave alone.
    git(m_work->path(), {"init", "-q", "-b", "main", seed}, &ok);
    WriteTestFile(seed + "/README", "the project\n");
    git(seed, {"add", "README"}, &ok);
    git(seed, {"commit", "-q", "-m", "Start"}, &ok);
    git(seed, {"push", "-q", folder, "main"}, &ok);
    return folder;
}

QByteArray TestGitPagesSession::fileInBranch(const QString &branch, const QString &path)
{
    bool ok = false;
    const QByteArray bytes = git(m_bare, {"show", branch + ':' + path}, &ok);
    // "(missing)" is returned in place of the bytes, so a failed comparison prints a readable
    // value.
    return ok ? bytes : QByteArray("(missing)");
}

QStringList TestGitPagesSession::commitSubjects(const QString &branch)
{
    bool ok = false;
    // quiet is true because a branch that does not exist yet is an expected case here. It is
    // reported as "(no branch)".
    const QString log = QString::fromUtf8(git(m_bare, {"log", "--format=%s", branch}, &ok, true));
    return ok ? log.split(u'\n', Qt::SkipEmptyParts) : QStringList{"(no branch)"};
}

UploadJob TestGitPagesSession::makeJob(const QString &address)
{
    UploadJob job;
    // A name with a slash and blanks exercises how a clone folder is named from the server name.
    job.Server.Name = "Family / pages";
    job.Server.Address = address;
    // Every published file is expected under "site/" in the branch.
    job.Server.Directory = "site";
    job.Preset = PresetForServer({}, job.Server);
    job.HTMLFolder = HTMLFolder();
    job.PageFile = HTMLFolder() + "/Family Page.html";
    job.Resources = {{"graphics/photo.gif", HTMLFolder() + "/graphics/photo.gif"},
                     {"backgrnd/waves.jpg", HTMLFolder() + "/backgrnd/waves.jpg"}};
    job.Options.connectTimeoutSeconds = job.Options.responseTimeoutSeconds = job.Options.stallSeconds = 10;
    return job;
}

Run TestGitPagesSession::run(const UploadJob &job, const FtpSessionFactory &makeSession)
{
    const FtpSessionFactory usual
        = [&](const FtpOptions &options) { return MakeSession(job.Server.Address, options); };
    UploadEngine engine(job, makeSession ? makeSession : usual);
    Run result;
    QObject::connect(&engine, &UploadEngine::messageRaised,
                     [&](const QString &text) { result.messages << text; });
    result.succeeded = engine.RunUpload();
    result.failure = engine.failure();
    result.refused = engine.refusedIdentity();
    result.results = engine.results();
    return result;
}

void TestGitPagesSession::publishCommitsThePageOnceAndNothingWhenUnchanged_data()
{
    QTest::addColumn<QString>("branch");
    QTest::addColumn<QString>("expectedBranch");
    QTest::newRow("the usual branch") << QString() << QString("gh-pages");
    QTest::newRow("a branch of its own") << QString("pages/live") << QString("pages/live");
}

void TestGitPagesSession::publishCommitsThePageOnceAndNothingWhenUnchanged()
{
    QFETCH(QString, branch);
    QFETCH(QString, expectedBranch);
    UploadJob job = makeJob("git+file://" + m_bare);
    job.Server.Branch = branch;

    // The connection test asks the server without fetching anything.
    GitPagesSession looker(ConnectionTestOptions(job.Server, SettingsStore::shared().filePath()));
    const ConnectionTestResult before = TestConnection(looker, job.Server);
    // Before the first publish, the login must work but the folder must not be found, because the
    // branch does not exist yet.
    QVERIFY2(before.LoggedIn && !before.FolderFound, qPrintable(before.Text));
    // The connection test's text must name the branch, whether it is the default gh-pages or the
    // branch the row sets.
    QVERIFY2(before.Text.contains(expectedBranch), qPrintable(before.Text));

    const Run first = run(job);
    QVERIFY2(first.succeeded, qPrintable(first.messages.join('\n')));
    // The page is expected as "FamilyPage.html", without the blank that the local name has.
    QCOMPARE(fileInBranch(expectedBranch, "site/FamilyPage.html"), PageText);
    QCOMPARE(fileInBranch(expectedBranch, "site/graphics/photo.gif"), binaryBytes(70000, 1));
    QCOMPARE(fileInBranch(expectedBranch, "site/backgrnd/waves.jpg"), binaryBytes(900, 2));
    // A branch of its own, with no history of the project's.
    QCOMPARE(commitSubjects(expectedBranch), QStringList{"Publish Family Page"});
    QCOMPARE(commitSubjects("main"), QStringList{"Start"});
    QVERIFY(QFileInfo(GitCloneFolder(job.Server.Name)).isDir());
    // Clones are kept under the application folder's git-clones subfolder, one per server name.
    QVERIFY(GitCloneFolder(job.Server.Name).startsWith(AppFolder() + "/git-clones/"));

    const ConnectionTestResult after = TestConnection(looker, job.Server);
    QVERIFY2(after.LoggedIn && after.FolderFound, qPrintable(after.Text));

    // Unchanged: nothing is sent and no commit made.
    const Run second = run(job);
    QVERIFY2(second.succeeded, qPrintable(second.messages.join('\n')));
    for (const UploadEngine::FileResult &file : second.results)
        QCOMPARE(file.Result, UploadEngine::Outcome::Unchanged);
    QCOMPARE(commitSubjects(expectedBranch).size(), 1);

    // A changed picture goes in a commit of its own.
    WriteTestFile(HTMLFolder() + "/graphics/photo.gif", binaryBytes(5000, 3));
    QVERIFY(run(job).succeeded);
    QCOMPARE(fileInBranch(expectedBranch, "site/graphics/photo.gif"), binaryBytes(5000, 3));
    // Only the picture changed, yet the new commit carries the same subject as the first.
    QCOMPARE(commitSubjects(expectedBranch), (QStringList{"Publish Family Page", "Publish Family Page"}));
}

void TestGitPagesSession::branchMovedMeanwhileKeepsTheOtherCommit()
{
    const UploadJob job = makeJob("git+file://" + m_bare);
    QVERIFY(run(job).succeeded);

    // Someone else pushes to the branch between this publish's fetch and its push.
    const QString other = m_work->filePath("other");
    // The second clone adds a file and pushes, moving gh-pages ahead of what this publish fetched.
    // It runs inside finishUpload, just before the commit.
    const auto moveBranch = [&] {
        bool ok = false;
        git(m_work->path(), {"clone", "-q", "-b", "gh-pages", m_bare, other}, &ok);
        WriteTestFile(other + "/CNAME", "family.example\n");
        git(other, {"add", "CNAME"}, &ok);
        git(other, {"commit", "-q", "-m", "Name the site"}, &ok);
        git(other, {"push", "-q", "origin", "gh-pages"}, &ok);
    };
    GitPagesSession *session = nullptr;
    WriteTestFile(HTMLFolder() + "/Family Page.html", PageText + "<!-- changed -->\n");
    const Run moved = run(job, [&](const FtpOptions &options) {
        auto made = std::make_unique<MovedMeanwhileSession>(options, moveBranch);
        session = made.get();
        return made;
    });
    QVERIFY2(moved.succeeded, qPrintable(moved.messages.join('\n')));
    QVERIFY(session && session->reapplied());
    // The expected history keeps the other clone's commit between the two publish commits. The new
    // page and the untouched picture are both on top.
    QCOMPARE(commitSubjects("gh-pages"),
             (QStringList{"Publish Family Page", "Name the site", "Publish Family Page"}));
    QCOMPARE(fileInBranch("gh-pages", "CNAME"), QByteArray("family.example\n"));
    QCOMPARE(fileInBranch("gh-pages", "site/FamilyPage.html"), PageText + "<!-- changed -->\n");
    QCOMPARE(fileInBranch("gh-pages", "site/graphics/photo.gif"), binaryBytes(70000, 1));

    // The clone follows the branch: the next publish of the same page makes no commit.
    QVERIFY(run(job).succeeded);
    // The clone has taken up the moved branch, so an unchanged page adds no fourth commit.
    QCOMPARE(commitSubjects("gh-pages").size(), 3);
}

void TestGitPagesSession::everyServerNameMakesOneFolderOfItsOwn()
{
    // The list holds names that could escape the folder or be empty, two names that differ only in
    // slash versus underscore, and two 300-character names that differ only in their 301st
    // character. A naive replacement or truncation would give some of them the same folder.
    const QStringList names{"..",   ".", "Family / pages",  "Family _ pages",
                            "a\\b", "",  QString(300, 'x'), QString(300, 'x') + 'y'};
    QSet<QString> folders;
    for (const QString &name : names) {
        const QString folder = GitCloneFolder(name);
        // Each folder sits directly in git-clones, never above it or in a subfolder.
        QCOMPARE(QFileInfo(folder).absolutePath(), AppFolder() + "/git-clones");
        QVERIFY2(QFileInfo(folder).fileName().size() < 200, qPrintable(folder));
        folders.insert(folder);
    }
    // Eight names must give eight distinct folders.
    QCOMPARE(folders.size(), names.size());
}

void TestGitPagesSession::namesLeadingOutOrIntoGitAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("git's folder") << ".git/config";
    QTest::newRow("git's folder in another case") << ".GIT/hooks/post-commit";
    QTest::newRow("climbing out") << "../outside.html";
    QTest::newRow("climbing back into git's folder") << "site/../.git/HEAD";
    QTest::newRow("from the top") << "/.git/description";
    // The link is made in the clone by the test itself and points to the work folder. Writing
    // through it would create outside.html there, which the last check rules out.
    QTest::newRow("through a link the branch holds") << "linked/outside.html";
}

void TestGitPagesSession::namesLeadingOutOrIntoGitAreRefused()
{
    QFETCH(QString, name);
    FtpOptions options;
    options.cloneFolder = m_work->filePath("clone");
    GitPagesSession session(options);
    QVERIFY2(session.connectToHost("git+file://" + m_bare, {}, {}), qPrintable(session.errorText()));
    QVERIFY(QFile::link(m_work->path(), options.cloneFolder + "/linked"));
    const QString page = HTMLFolder() + "/Family Page.html";
    QVERIFY(!session.sendFile(page, name, false));
    QCOMPARE(session.error(), int(GitPagesSession::BadRemoteName));
    session.clearError();
    QVERIFY(!session.makeDirectory(name));
    // Directory commands get the name's parent folder, for example ".git" for ".git/config" and
    // "site/../.git" for "site/../.git/HEAD". A name with no slash is passed whole.
    QVERIFY(!session.changeDirectory(name.section('/', 0, -2).isEmpty() ? name : name.section('/', 0, -2)));
    QByteArray data;
    QVERIFY(!session.receiveFile(name, data, 1000));
    // Git's own HEAD is still a plain file, so none of the refused commands reached into .git.
    QVERIFY(QFileInfo(options.cloneFolder + "/.git/HEAD").isFile());
    QVERIFY(!QFileInfo::exists(m_work->filePath("outside.html")));
}

void TestGitPagesSession::overSshTheHostKeyIsTrustedFirstAndTheKeyChecked()
{
    SecureServerFixture server(SecureServerFixture::Kind::Sftp);
    server.allowCommands();
    // If the SSH server cannot run on this machine, the test is skipped. Any other start failure
    // fails the test.
    if (!server.start()) {
        if (server.cannotRun())
            QSKIP(qPrintable("the SSH server cannot run here: " + server.errorString()));
        QFAIL(qPrintable(server.errorString()));
    }
    // The repository belongs to the user who logs in.
    m_bare = makeBareRepository(server.root() + "/site.git");
    // The login user must own the repository for git over SSH to use it.
    QVERIFY(QProcess::execute("chown", {"-R", server.user(), m_bare}) == 0);
    // The fixture's sftp address becomes a git+ssh one, with the repository's absolute path
    // appended.
    const QString address = server.address().replace("sftp://", "git+ssh://") + m_bare;
    UploadJob job = makeJob(address);
    job.Server.UserName = server.user();
    // Per the test's own comment, this key file is one the server does not know. The first two
    // runs are meant to fail on it.
    job.Server.KeyFile = server.otherKey();

    // A host key seen for the first time stops everything, with its fingerprint.
    const Run refused = run(job);
    QVERIFY(!refused.succeeded);
    QCOMPARE(refused.failure, UploadEngine::Failure::Trust);
    QCOMPARE(refused.refused.Fingerprint, server.fingerprint());
    // The refusal message must show the same fingerprint the fixture reports.
    QVERIFY2(refused.messages.join('\n').contains("fingerprint: " + server.fingerprint()),
             qPrintable(refused.messages.join('\n')));

    // What `server trust` asks the server shows the same key.
    ServerIdentity shown;
    QString why;
    QVERIFY2(FetchServerIdentity(address, job.Options, shown, why), qPrintable(why));
    QCOMPARE(shown.Fingerprint, server.fingerprint());
    ServerAddress parsed;
    QVERIFY(ParseServerAddress(address, parsed));
    // The key from the refused run is stored in the known-hosts file that sits beside the settings
    // file, under the name built from the parsed address. The next runs then get past the host
    // check.
    QVERIFY(TrustHostKey(KnownHostsFileFor(SettingsStore::shared().filePath()), KnownHostsName(parsed),
                         refused.refused.KeyType, refused.refused.Key));

    // Trusted now; a key the server does not know is turned down in words.
    const Run wrong = run(job);
    QVERIFY(!wrong.succeeded);
    QCOMPARE(wrong.failure, UploadEngine::Failure::Login);
    // The expected text is the string-table entry filled with the host and port and the key file's
    // path.
    const QString expected = LoadStr(11801).arg(parsed.hostAndPort(), server.otherKey());
    QVERIFY2(wrong.messages.join('\n').contains(expected), qPrintable(wrong.messages.join('\n')));
    // A failed login must not create the publish branch.
    QCOMPARE(commitSubjects("gh-pages"), QStringList{"(no branch)"});

    job.Server.KeyFile = server.phraseKey();
    // The key is protected by a passphrase, which is given in the Password field.
    job.Server.Password = server.phraseKeyPassphrase();
    const Run trusted = run(job);
    QVERIFY2(trusted.succeeded, qPrintable(trusted.messages.join('\n')));
    QCOMPARE(fileInBranch("gh-pages", "site/FamilyPage.html"), PageText);
    QCOMPARE(fileInBranch("gh-pages", "site/graphics/photo.gif"), binaryBytes(70000, 1));
    QCOMPARE(commitSubjects("gh-pages"), QStringList{"Publish Family Page"});
}

QTEST_GUILESS_MAIN(TestGitPagesSession)
#include "tst_gitpagessession.moc"
