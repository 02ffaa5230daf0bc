/*
 * Publishes files to one branch of a Git repository through a local clone, using libgit2.
 * connectToHost opens or creates the clone, fetches only that branch and resets the work tree to
 * the server's tip, or empties it when the server lacks the branch. File calls are then checked by
 * insideWorkTree and handed to a FolderSession working on the clone folder. finishUpload commits
 * what the work tree now differs by and pushes without force; if the server's branch moved
 * meanwhile, the commit's changes are replayed onto the new tip and pushed once more. The libgit2
 * callbacks share the session's cancel flag, login flags and refused server identity with
 * failFromGit, which turns them into an error code and text.
 */
#include "publish/gitpagessession.h"

#include "base/appfolders.h"
#include "base/pathhelpers.h"
#include "base/stringtable.h"
#include "publish/knownhosts.h"

#include <git2.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace velmora {

namespace {

// Ids of the message texts fetched with LoadStr; failFromGit and the other callers fill their
// placeholders with .arg().
enum Text {
    TextCancelled = 9300,
    TextBadName = 9309,
    TextNotConnected = 9312,
    TextFingerprintLine = 9606,
    TextKeyUnreadable = 9618,
    TextNoIdentity = 9619,
    TextBadGitAddress = 11601,
    TextCannotReach = 11800,
    TextKeyRefused = 11801,
    TextLoginRefused = 11802,
    TextUnknownHostKey = 11803,
    TextChangedHostKey = 11804,
    TextUntrustedCertificate = 11805,
    TextNoSsh = 11806,
    TextBadBranch = 11807,
    TextCloneProblem = 11808,
    TextCommitProblem = 11809,
    TextPushRefused = 11810,
    TextMovedTwice = 11811,
    TextConnectionLost = 11812,
    TextCommitMessage = 11813,
    TextReapplyProblem = 11814,
};

// Used when the options name no branch.
const char DefaultBranch[] = "gh-pages";
// The one remote kept in the clone; openClone creates it or points it at the current address, and
// fetchBranch, push and the fetch refspec all go through this name.
const char RemoteName[] = "origin";
// The committer when the user's Git settings name none.
const char FallbackName[] = "Quomar Velmora";
const char FallbackEmail[] = "publish@velmora.invalid";
// A folder name longer than this is shortened, with a hash of the whole.
constexpr int LongestFolderName = 120;
// Only the start of a page is read for its title.
constexpr qint64 TitleSearchBytes = 64 * 1024;

// Frees what libgit2 made when it goes out of scope.
template <typename T, void (*Free)(T *)> struct Owned {
    T *p = nullptr;
    Owned() = default;
    // Copying is deleted so that no two Owned objects free the same pointer.
    Owned(const Owned &) = delete;
    Owned &operator=(const Owned &) = delete;
    ~Owned()
    {
        if (p)
            Free(p);
    }
    // Gives libgit2 the address to store a new object into; it is meant for an empty Owned, as a
    // pointer already held would be overwritten without being freed.
    T **out() { return &p; }
    T *get() const { return p; }
};
using OwnedRemote = Owned<git_remote, git_remote_free>;
using OwnedIndex = Owned<git_index, git_index_free>;
using OwnedCommit = Owned<git_commit, git_commit_free>;
using OwnedTree = Owned<git_tree, git_tree_free>;
using OwnedSignature = Owned<git_signature, git_signature_free>;
using OwnedReference = Owned<git_reference, git_reference_free>;
using OwnedDiff = Owned<git_diff, git_diff_free>;
using OwnedObject = Owned<git_object, git_object_free>;

// The full reference name, e.g. "gh-pages" becomes "refs/heads/gh-pages"; it is used to validate
// the branch, to match the server's advertised heads and to build refspecs.
QByteArray branchReference(const QString &branch)
{
    return "refs/heads/" + branch.toUtf8();
}

// The kind of an SSH key, read from its bytes (a string of the kind comes
// first).
QString sshKeyKind(const QByteArray &key)
{
    if (key.size() < 4)
        return {};
    // The first four bytes are a big-endian length: for bytes 00 00 00 07 followed by "ssh-rsa"
    // the length is 7 and the kind is "ssh-rsa".
    const quint32 length = (quint32(quint8(key[0])) << 24) | (quint32(quint8(key[1])) << 16)
                           | (quint32(quint8(key[2])) << 8) | quint32(quint8(key[3]));
    // A zero length, or one running past the bytes after the prefix, gives an empty kind instead
    // of reading beyond the key.
    if (length == 0 || length > quint32(key.size() - 4))
        return {};
    return QString::fromLatin1(key.mid(4, length));
}

// The tree a commit holds, as an id; zero for no commit.
git_oid treeOf(git_repository *repository, const git_oid *commitId)
{
    // A null commitId and a failed lookup both return this zeroed id.
    git_oid tree{};
    OwnedCommit commit;
    if (commitId && git_commit_lookup(commit.out(), repository, commitId) == 0)
        tree = *git_commit_tree_id(commit.get());
    return tree;
}

// Removes everything in the work tree but Git's own folder.
bool emptyWorkTree(const QString &workTree)
{
    bool ok = true;
    // Hidden and system entries are listed too, so dotfiles left by an earlier publish are
    // removed.
    const QFileInfoList entries
        = QDir(workTree).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // Skipping ".git" keeps the repository itself, so only the checked-out files go.
        if (entry.fileName() == QLatin1String(".git"))
            continue;
        // A link to a folder is removed as a file, so the folder it points to is left untouched.
        if (entry.isDir() && !entry.isSymLink())
            ok = QDir(entry.filePath()).removeRecursively() && ok;
        else
            ok = QFile::remove(entry.filePath()) && ok;
    }
    return ok;
}

}  // namespace

QString GitCloneFolder(const QString &serverName)
{
    // Letters, digits, "-", "_" and "~" stay; everything else (a "/", a
    // dot that could make "..") is percent-encoded.
    QString name = QString::fromLatin1(QUrl::toPercentEncoding(serverName, QByteArray(), "."));
    // An empty server name would make the clone folder the "git-clones" folder itself.
    if (name.isEmpty())
        name = QStringLiteral("server");
    // E.g. a 200-character name becomes its first 60 characters, a "-" and 32 hex digits of the
    // SHA-256 of the unencoded name: 93 characters, still distinct for names sharing a long start.
    if (name.size() > LongestFolderName)
        name
            = name.left(LongestFolderName / 2) + u'-'
              + QString::fromLatin1(
                  QCryptographicHash::hash(serverName.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
    const QString home = AppFolder().isEmpty() ? DefaultAppFolder() : AppFolder();
    // The result is <app folder>/git-clones/<name>.
    return JoinPath(JoinPath(home, QStringLiteral("git-clones"), u'/'), name, u'/');
}

QString PublishedPageName(const QString &pageFile)
{
    QFile file(pageFile);
    QString title;
    if (file.open(QIODevice::ReadOnly)) {
        // A title placed after the first TitleSearchBytes is not found, and the file name is used
        // instead.
        const QByteArray start = file.read(TitleSearchBytes);
        QStringDecoder utf8(QStringDecoder::Utf8);
        // Bytes that are not valid UTF-8 are decoded again as Latin-1, so every byte still yields
        // a character.
        QString text = utf8(start);
        if (utf8.hasError())
            text = QString::fromLatin1(start);
        // The lazy "(.*?)" stops at the first closing tag; attributes on the opening tag are
        // allowed, as are line breaks inside the title.
        static const QRegularExpression titleElement(QStringLiteral("<title[^>]*>(.*?)</title>"),
                                                     QRegularExpression::CaseInsensitiveOption
                                                         | QRegularExpression::DotMatchesEverythingOption);
        // A page without a title captures an empty string here; simplified() collapses runs of
        // whitespace and trims the ends.
        title = titleElement.match(text).captured(1).simplified();
        // Only these four entities are decoded, "&amp;" last, so "&amp;lt;" becomes "&lt;" and not
        // "<".
        title.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
    }
    // completeBaseName drops only the last suffix: "index.old.html" gives "index.old".
    return title.isEmpty() ? QFileInfo(pageFile).completeBaseName() : title;
}

GitPagesSession::GitPagesSession(const FtpOptions &options) : m_options(options)
{
    // Paired with git_libgit2_shutdown in the destructor; libgit2 counts these calls, so several
    // sessions can exist at once.
    git_libgit2_init();
    m_branch = options.branch.isEmpty() ? QString::fromLatin1(DefaultBranch) : options.branch;
}

GitPagesSession::~GitPagesSession()
{
    // The repository is freed before shutdown, while libgit2 is still initialized.
    disconnect();
    git_libgit2_shutdown();
}

void GitPagesSession::clearError()
{
    m_error = 0;
    m_errorText.clear();
}

// Always returns false, so callers can write "return fail(...)" and chain it after "||".
bool GitPagesSession::fail(int code, const QString &text)
{
    m_error = code;
    m_errorText = text;
    return false;
}

void GitPagesSession::cancel()
{
    // The flag is read by keepGoing and credentialsFor inside libgit2 calls, which then abort the
    // running transfer or login.
    m_cancelled = true;
    if (m_folder)
        m_folder->cancel();
}

void GitPagesSession::setProgressHandler(ProgressHandler handler)
{
    // Kept here as well, so a FolderSession created later by connectToHost gets it.
    m_progress = std::move(handler);
    if (m_folder)
        m_folder->setProgressHandler(m_progress);
}

bool GitPagesSession::failFromGit(int textId)
{
    // Read first: the message of the libgit2 call that just failed.
    const git_error *last = git_error_last();
    const QString detail = last && last->message ? QString::fromUtf8(last->message).trimmed() : QString();
    // A remote with no host is named by its folder in messages.
    const QString server = m_address.Host.isEmpty() ? m_address.Folder : m_address.hostAndPort();
    // The checks run in order of precedence: cancellation, a refused server identity, an
    // unreadable key, a refused login, and only then the caller's text.
    if (m_cancelled)
        return fail(Cancelled, LoadStr(TextCancelled));
    // checkCertificate filled m_refused when it turned the server down, so the message names the
    // server and its fingerprint for the user to check.
    if (!m_refused.isEmpty()) {
        const bool hostKey = m_refused.IdentityKind == ServerIdentity::Kind::HostKey;
        // A certificate gives the untrusted-certificate text; a host key gives the changed or
        // unknown text, depending on what the known-hosts lookup found.
        const int text = !hostKey ? TextUntrustedCertificate
                                  : (m_refused.Changed ? TextChangedHostKey : TextUnknownHostKey);
        return fail(UntrustedServer, LoadStr(text).arg(server) + u'\n'
                                         + LoadStr(TextFingerprintLine).arg(m_refused.Fingerprint));
    }
    const QString keyFile = m_options.privateKeyFile;
    const bool ssh = m_address.GitRemote.startsWith(QLatin1String("ssh:"));
    // An unreadable key is named directly, before libgit2's own authentication message could hide
    // the cause.
    if (ssh && !keyFile.isEmpty() && !QFileInfo(keyFile).isReadable())
        return fail(LoginRefused, LoadStr(TextKeyUnreadable).arg(keyFile));
    // A refused login, or a key libssh2 could not use with its passphrase.
    const bool keyTurnedDown = ssh && detail.contains(QLatin1String("authenticat"), Qt::CaseInsensitive);
    if (m_loginRefused || keyTurnedDown) {
        if (ssh && !keyFile.isEmpty())
            return fail(LoginRefused, LoadStr(TextKeyRefused).arg(server, keyFile));
        return fail(LoginRefused, LoadStr(TextLoginRefused).arg(server));
    }
    // E.g. TextConnectionLost maps to CannotReach, TextPushRefused to PushRefused, and
    // TextCloneProblem, TextCommitProblem and TextReapplyProblem to CloneProblem.
    const int code = textId == TextCannotReach      ? CannotReach
                     : textId == TextConnectionLost ? CannotReach
                     : textId == TextPushRefused    ? PushRefused
                                                    : CloneProblem;
    // The placeholders differ by text: the clone, commit and reapply texts take the clone folder
    // and detail, the push text takes server, branch and detail, and the rest take server and
    // detail.
    const QString first
        = textId == TextCloneProblem || textId == TextCommitProblem || textId == TextReapplyProblem
              ? LoadStr(textId).arg(m_options.cloneFolder, detail)
          : textId == TextPushRefused ? LoadStr(textId).arg(server, m_branch, detail)
                                      : LoadStr(textId).arg(server, detail);
    return fail(code, first);
}

// Shared by connectToHost and lookAtRemote: it clears the last error and refused identity, then
// checks the address before anything touches the network.
bool GitPagesSession::takeAddress(const QString &address, const QString &userName, const QString &password)
{
    clearError();
    m_refused = ServerIdentity();
    if (m_cancelled)
        return fail(Cancelled, LoadStr(TextCancelled));
    // ParseServerAddress fills m_address, which the callbacks and messages read later.
    if (!ParseServerAddress(address, m_address) || m_address.Protocol != ServerProtocol::GitPages)
        return fail(BadAddress, LoadStr(TextBadGitAddress).arg(address.trimmed()));
    const int features = git_libgit2_features();
    // An "ssh:" remote needs a libgit2 built with SSH support.
    if (m_address.GitRemote.startsWith(QLatin1String("ssh:")) && !(features & GIT_FEATURE_SSH))
        return fail(SshUnavailable, LoadStr(TextNoSsh));
    int valid = 0;
    // Checking the full reference name rejects branch names Git cannot use, such as "my branch" or
    // "a..b".
    if (git_reference_name_is_valid(&valid, branchReference(m_branch).constData()) != 0 || !valid)
        return fail(BadAddress, LoadStr(TextBadBranch).arg(m_branch));
    // Kept for credentialsFor, which libgit2 may call during every later connection.
    m_user = userName;
    m_password = password;
    return true;
}

bool GitPagesSession::connectToHost(const QString &address, const QString &userName, const QString &password)
{
    // Frees any earlier clone and folder session before the new address is taken.
    disconnect();
    if (!takeAddress(address, userName, password))
        return false;
    // A clone folder named in the options takes precedence; otherwise it is derived from the whole
    // address.
    if (m_options.cloneFolder.isEmpty())
        m_options.cloneFolder = GitCloneFolder(address);
    bool there = false;
    git_oid tip{};
    // The order matters: the repository must be open before fetching, and the tip id from
    // fetchBranch is what resetTo checks out.
    if (!openClone() || !fetchBranch(true, there, tip) || !resetTo(there, tip))
        return false;
    // The folder session works on the clone as a local site, with no user name or password.
    m_folder = std::make_unique<FolderSession>(m_options);
    m_folder->setProgressHandler(m_progress);
    // fromFolder(false) copies the folder session's error into this session.
    if (!m_folder->connectToHost(QUrl::fromLocalFile(m_options.cloneFolder).toString(), {}, {}))
        return fromFolder(false);
    // An empty current directory is the root of the work tree.
    m_currentDirectory.clear();
    m_connected = true;
    return true;
}

bool GitPagesSession::lookAtRemote(const QString &address, const QString &userName, const QString &password,
                                   bool &branchThere)
{
    branchThere = false;
    if (!takeAddress(address, userName, password))
        return false;
    // A remote of no repository's: the server is asked without a clone.
    OwnedRemote remote;
    // A detached remote belongs to no repository, so no clone folder is needed.
    if (git_remote_create_detached(remote.out(), m_address.GitRemote.toUtf8().constData()) != 0)
        return failFromGit(TextCannotReach);
    git_remote_callbacks callbacks = GIT_REMOTE_CALLBACKS_INIT;
    callbacks.credentials = &GitPagesSession::credentialsFor;
    callbacks.certificate_check = &GitPagesSession::checkCertificate;
    callbacks.payload = this;
    // credentialsFor uses these flags to tell a first request for credentials from a repeated one.
    m_loginOffered = m_loginRefused = false;
    if (git_remote_connect(remote.get(), GIT_DIRECTION_FETCH, &callbacks, nullptr, nullptr) != 0)
        return failFromGit(TextCannotReach);
    const git_remote_head **heads = nullptr;
    size_t count = 0;
    if (git_remote_ls(&heads, &count, remote.get()) != 0)
        return failFromGit(TextConnectionLost);
    // Each advertised head is compared against the branch's full reference name.
    for (size_t i = 0; i < count; ++i)
        branchThere = branchThere || branchReference(m_branch) == heads[i]->name;
    git_remote_disconnect(remote.get());
    return true;
}

bool GitPagesSession::fetchIdentity(const QString &address, ServerIdentity &identity)
{
    // With this flag checkCertificate records and refuses even a trusted host key, so the
    // handshake stops with the server's identity in m_refused.
    m_onlyIdentity = true;
    bool branchThere = false;
    // The result is ignored: a refusal makes it false even when the identity was captured.
    lookAtRemote(address, {}, {}, branchThere);
    m_onlyIdentity = false;
    identity = m_refused;
    if (!identity.isEmpty())
        return true;
    // Nothing was recorded and no error was set, e.g. when the X.509 certificate was valid and
    // checkCertificate accepted it without recording it.
    if (m_error == 0)
        fail(BadAddress, LoadStr(TextNoIdentity).arg(address.trimmed()));
    return false;
}

bool GitPagesSession::openClone()
{
    const QByteArray folder = QFile::encodeName(m_options.cloneFolder);
    const QByteArray url = m_address.GitRemote.toUtf8();
    // NO_SEARCH opens only this folder, never a repository in a folder above it.
    if (git_repository_open_ext(&m_repository, folder.constData(), GIT_REPOSITORY_OPEN_NO_SEARCH, nullptr)
        != 0) {
        git_repository_init_options init = GIT_REPOSITORY_INIT_OPTIONS_INIT;
        // MKPATH creates missing parent folders; NO_REINIT makes the call fail if a repository is
        // already there.
        init.flags = GIT_REPOSITORY_INIT_MKPATH | GIT_REPOSITORY_INIT_NO_REINIT;
        OwnedRemote remote;
        // A new repository gets its remote but no objects; fetchBranch downloads them.
        if (git_repository_init_ext(&m_repository, folder.constData(), &init) != 0
            || git_remote_create(remote.out(), m_repository, RemoteName, url.constData()) != 0)
            return failFromGit(TextCloneProblem);
        return true;
    }
    // The server's address may have been changed since the clone was made.
    OwnedRemote remote;
    // A clone that lost its remote gets it back; "|| failFromGit" returns false with the error
    // when creating it fails.
    if (git_remote_lookup(remote.out(), m_repository, RemoteName) != 0)
        return git_remote_create(remote.out(), m_repository, RemoteName, url.constData()) == 0
               || failFromGit(TextCloneProblem);
    // The URL is rewritten only when it differs from the address now given.
    if (url != git_remote_url(remote.get())
        && git_remote_set_url(m_repository, RemoteName, url.constData()) != 0)
        return failFromGit(TextCloneProblem);
    return true;
}

bool GitPagesSession::fetchBranch(bool download, bool &there, git_oid &tip)
{
    there = false;
    OwnedRemote remote;
    if (git_remote_lookup(remote.out(), m_repository, RemoteName) != 0)
        return failFromGit(TextCloneProblem);
    git_remote_callbacks callbacks = GIT_REMOTE_CALLBACKS_INIT;
    callbacks.credentials = &GitPagesSession::credentialsFor;
    callbacks.certificate_check = &GitPagesSession::checkCertificate;
    callbacks.transfer_progress
        = [](const git_indexer_progress *, void *payload) { return keepGoing(payload); };
    callbacks.payload = this;
    m_loginOffered = m_loginRefused = false;
    if (git_remote_connect(remote.get(), GIT_DIRECTION_FETCH, &callbacks, nullptr, nullptr) != 0)
        return failFromGit(TextCannotReach);
    const git_remote_head **heads = nullptr;
    size_t count = 0;
    if (git_remote_ls(&heads, &count, remote.get()) != 0)
        return failFromGit(TextConnectionLost);
    const QByteArray reference = branchReference(m_branch);
    // The loop stops at the first matching head, whose id becomes the tip.
    for (size_t i = 0; i < count && !there; ++i) {
        if (reference == heads[i]->name) {
            there = true;
            tip = heads[i]->oid;
        }
    }
    OwnedObject known;
    // Nothing is downloaded when the tip commit is already in the clone, e.g. on a second
    // connection with no new pushes.
    if (there && download && git_object_lookup(known.out(), m_repository, &tip, GIT_OBJECT_COMMIT) != 0) {
        // Only this branch is fetched, and no tags.
        QByteArray refspec = '+' + reference + ":refs/remotes/" + RemoteName + '/' + m_branch.toUtf8();
        char *specs[] = {refspec.data()};
        const git_strarray refspecs{specs, 1};
        git_fetch_options fetch = GIT_FETCH_OPTIONS_INIT;
        fetch.callbacks = callbacks;
        fetch.download_tags = GIT_REMOTE_DOWNLOAD_TAGS_NONE;
        // git_remote_download fetches only the objects; later steps use the tip id taken from the
        // listing, not a tracking reference.
        if (git_remote_download(remote.get(), &refspecs, &fetch) != 0)
            return failFromGit(TextConnectionLost);
    }
    git_remote_disconnect(remote.get());
    return true;
}

bool GitPagesSession::resetTo(bool there, const git_oid &tip)
{
    const QByteArray reference = branchReference(m_branch);
    git_checkout_options checkout = GIT_CHECKOUT_OPTIONS_INIT;
    // Whatever an earlier publish left in the work tree goes.
    checkout.checkout_strategy
        = GIT_CHECKOUT_FORCE | GIT_CHECKOUT_REMOVE_UNTRACKED | GIT_CHECKOUT_REMOVE_IGNORED;
    if (there) {
        OwnedObject commit;
        OwnedReference branch;
        // The local branch is created or overwritten at the tip, HEAD is pointed at it, and a hard
        // reset brings the index and work tree in line.
        if (git_object_lookup(commit.out(), m_repository, &tip, GIT_OBJECT_COMMIT) != 0
            || git_reference_create(branch.out(), m_repository, reference.constData(), &tip, 1,
                                    "publish: as the server has it")
                   != 0
            || git_repository_set_head(m_repository, reference.constData()) != 0
            || git_reset(m_repository, commit.get(), GIT_RESET_HARD, &checkout) != 0)
            return failFromGit(TextCloneProblem);
        return true;
    }
    // A branch the server does not have starts with no history and no files.
    OwnedReference old;
    // Deleting a local branch of that name leaves HEAD on an unborn branch, so the first commit
    // has no parent.
    if (git_reference_lookup(old.out(), m_repository, reference.constData()) == 0
        && git_reference_delete(old.get()) != 0)
        return failFromGit(TextCloneProblem);
    OwnedIndex index;
    // Clearing and writing the index keeps files staged before from slipping into the first
    // commit.
    if (git_repository_set_head(m_repository, reference.constData()) != 0
        || git_repository_index(index.out(), m_repository) != 0 || git_index_clear(index.get()) != 0
        || git_index_write(index.get()) != 0)
        return failFromGit(TextCloneProblem);
    if (!emptyWorkTree(m_options.cloneFolder))
        return fail(CloneProblem, LoadStr(TextCloneProblem).arg(m_options.cloneFolder, QString()));
    return true;
}

bool GitPagesSession::insideWorkTree(const QString &path, bool nameMayBeLink)
{
    QString relative = path;
    // Backslashes count as separators, so "a\\..\\b" is checked as "a/../b".
    relative.replace(u'\\', u'/');
    // A relative path starts at the current directory; one starting with "/" starts at the work
    // tree's root.
    const QString full = relative.startsWith(u'/') ? relative : m_currentDirectory + u'/' + relative;
    const QStringList pieces = full.split(u'/', Qt::SkipEmptyParts);
    QString reached = m_options.cloneFolder;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString &piece = pieces.at(i);
        // ".git" is refused in any letter case, such as ".GIT".
        if (piece == QLatin1String("..") || piece.compare(QLatin1String(".git"), Qt::CaseInsensitive) == 0)
            return fail(BadRemoteName, LoadStr(TextBadName).arg(path));
        // The branch is outside input: a link in it could lead anywhere. A
        // file put in place replaces a link of its name, not what it leads to.
        reached += u'/' + piece;
        // E.g. "a/b/page.html" from "site" checks site, site/a, site/a/b and site/a/b/page.html in
        // the clone folder; a path that does not exist yet is no link.
        const bool last = i == pieces.size() - 1;
        // Only the last piece may be a link, and only when the caller acts on the link's name
        // itself.
        if ((!last || !nameMayBeLink) && QFileInfo(reached).isSymLink())
            return fail(BadRemoteName, LoadStr(TextBadName).arg(path));
    }
    return true;
}

bool GitPagesSession::fromFolder(bool done)
{
    // The folder session's error is copied only on failure, and cleared in either case so it never
    // carries over into a later call.
    if (!done && m_folder && m_folder->error() != 0)
        fail(m_folder->error(), m_folder->errorText());
    if (m_folder)
        m_folder->clearError();
    return done;
}

bool GitPagesSession::makeDirectory(const QString &path)
{
    if (!m_connected)
        return fail(NotConnected, LoadStr(TextNotConnected));
    // Every file call checks the path here first, then lets the folder session act on the clone.
    return insideWorkTree(path) && fromFolder(m_folder->makeDirectory(path));
}

bool GitPagesSession::changeDirectory(const QString &path)
{
    if (!m_connected)
        return fail(NotConnected, LoadStr(TextNotConnected));
    if (!insideWorkTree(path) || !fromFolder(m_folder->changeDirectory(path)))
        return false;
    // The new directory is recorded only after the folder session accepted it.
    const QString full = path.startsWith(u'/') ? path : m_currentDirectory + u'/' + path;
    // E.g. "a" plus "b/./c/" gives "/a/b/./c/", cleaned to "/a/b/c" and stored as "a/b/c"; "/"
    // gives the root, an empty string.
    m_currentDirectory = QDir::cleanPath(u'/' + full).mid(1);
    return true;
}

bool GitPagesSession::sendFile(const QString &localFile, const QString &remoteName, bool binary)
{
    if (!m_connected)
        return fail(NotConnected, LoadStr(TextNotConnected));
    // The target may be a link: the uploaded file replaces the link, not what it leads to.
    return insideWorkTree(remoteName, true) && fromFolder(m_folder->sendFile(localFile, remoteName, binary));
}

bool GitPagesSession::renameFile(const QString &from, const QString &to)
{
    if (!m_connected)
        return fail(NotConnected, LoadStr(TextNotConnected));
    // Both names are checked, so a rename can neither leave the work tree nor enter ".git".
    return insideWorkTree(from, true) && insideWorkTree(to, true)
           && fromFolder(m_folder->renameFile(from, to));
}

bool GitPagesSession::removeFile(const QString &remoteName)
{
    if (!m_connected)
        return fail(NotConnected, LoadStr(TextNotConnected));
    return insideWorkTree(remoteName, true) && fromFolder(m_folder->removeFile(remoteName));
}

bool GitPagesSession::listDirectory(const QString &path, QList<RemoteEntry> &entries)
{
    entries.clear();
    if (!m_connected)
        return fail(NotConnected, LoadStr(TextNotConnected));
    if (!insideWorkTree(path) || !fromFolder(m_folder->listDirectory(path, entries)))
        return false;
    // Git's own folder is no part of the site.
    if (m_currentDirectory.isEmpty() && QDir::cleanPath(path).remove(u'/').isEmpty())
        entries.removeIf([](const RemoteEntry &entry) { return entry.name == QLatin1String(".git"); });
    return true;
}

bool GitPagesSession::receiveFile(const QString &remoteName, QByteArray &data, qint64 maxBytes)
{
    data.clear();
    if (!m_connected)
        return fail(NotConnected, LoadStr(TextNotConnected));
    // The last piece must not be a link either, so a read cannot follow one out of the work tree.
    return insideWorkTree(remoteName) && fromFolder(m_folder->receiveFile(remoteName, data, maxBytes));
}

bool GitPagesSession::commitChanges(bool &madeCommit)
{
    madeCommit = false;
    OwnedIndex index;
    git_oid tree{};
    // The work tree was set to the branch on connecting: what differs now is
    // what this upload put there, ignored by a .gitignore of the branch or not.
    if (git_repository_index(index.out(), m_repository) != 0
        || git_index_add_all(index.get(), nullptr, GIT_INDEX_ADD_FORCE, nullptr, nullptr) != 0
        || git_index_update_all(index.get(), nullptr, nullptr, nullptr) != 0
        || git_index_write(index.get()) != 0 || git_index_write_tree(&tree, index.get()) != 0)
        return failFromGit(TextCommitProblem);

    OwnedCommit parent;
    git_oid headId{};
    // HEAD resolves to no commit when resetTo left an unborn branch.
    const bool unborn = git_reference_name_to_id(&headId, m_repository, "HEAD") != 0;
    const git_oid headTree = treeOf(m_repository, unborn ? nullptr : &headId);
    // A new branch commits only if files were added; an existing branch commits only if the tree
    // differs from HEAD's.
    if (unborn ? git_index_entrycount(index.get()) == 0 : git_oid_equal(&tree, &headTree))
        return true;  // nothing changed: no commit
    if (!unborn && git_commit_lookup(parent.out(), m_repository, &headId) != 0)
        return failFromGit(TextCommitProblem);

    OwnedTree treeObject;
    OwnedSignature signature;
    // The user's own Git identity where there is one.
    if (git_signature_default(signature.out(), m_repository) != 0
        && git_signature_now(signature.out(), FallbackName, FallbackEmail) != 0)
        return failFromGit(TextCommitProblem);
    const QByteArray message = LoadStr(TextCommitMessage).arg(m_options.publishedName).toUtf8();
    const git_commit *parents[] = {parent.get()};
    git_oid commit{};
    // Passing "HEAD" moves the branch it points to onto the new commit; a new branch gets a commit
    // with no parents.
    if (git_tree_lookup(treeObject.out(), m_repository, &tree) != 0
        || git_commit_create(&commit, m_repository, "HEAD", signature.get(), signature.get(), nullptr,
                             message.constData(), treeObject.get(), unborn ? 0 : 1, parents)
               != 0)
        return failFromGit(TextCommitProblem);
    madeCommit = true;
    return true;
}

int GitPagesSession::keepGoing(void *payload)
{
    // Any non-zero return from a progress callback aborts the libgit2 call; GIT_EUSER marks the
    // abort as the caller's.
    return static_cast<GitPagesSession *>(payload)->m_cancelled ? GIT_EUSER : 0;
}

int GitPagesSession::onPushStatus(const char *, const char *status, void *payload)
{
    // A non-null status means the server rejected the reference; with a single refspec at most one
    // is reported.
    if (status)
        static_cast<GitPagesSession *>(payload)->m_pushRefusal = QString::fromUtf8(status);
    return 0;
}

GitPagesSession::PushOutcome GitPagesSession::push()
{
    OwnedRemote remote;
    if (git_remote_lookup(remote.out(), m_repository, RemoteName) != 0) {
        failFromGit(TextCloneProblem);
        return PushOutcome::Failed;
    }
    // No "+": the server's branch is only ever moved forward.
    QByteArray refspec = branchReference(m_branch) + ':' + branchReference(m_branch);
    char *specs[] = {refspec.data()};
    const git_strarray refspecs{specs, 1};
    git_push_options options = GIT_PUSH_OPTIONS_INIT;
    options.callbacks.credentials = &GitPagesSession::credentialsFor;
    options.callbacks.certificate_check = &GitPagesSession::checkCertificate;
    options.callbacks.push_transfer_progress
        = [](unsigned int, unsigned int, size_t, void *payload) { return keepGoing(payload); };
    options.callbacks.pack_progress
        = [](int, uint32_t, uint32_t, void *payload) { return keepGoing(payload); };
    options.callbacks.push_update_reference = &GitPagesSession::onPushStatus;
    options.callbacks.payload = this;
    m_loginOffered = m_loginRefused = false;
    m_pushRefusal.clear();
    // Credentials, certificate checks, cancellation and the server's answer all reach this session
    // through the callbacks set above.
    const int result = git_remote_push(remote.get(), &refspecs, &options);
    // Found before sending (the server's tip is not an ancestor of ours, or
    // unknown here), or said by the server.
    const bool moved = result == GIT_ENONFASTFORWARD || result == GIT_ENOTFOUND
                       || m_pushRefusal.contains(QLatin1String("fast-forward"))
                       || m_pushRefusal.contains(QLatin1String("fetch first"));
    // A cancelled push is not retried; it falls through to failFromGit, which reports it as
    // cancelled.
    if (moved && !m_cancelled)
        return PushOutcome::Moved;
    if (result != 0) {
        failFromGit(TextPushRefused);
        return PushOutcome::Failed;
    }
    // The push call itself succeeded, but the server turned the reference down for a reason other
    // than a moved branch.
    if (!m_pushRefusal.isEmpty()) {
        const QString server = m_address.Host.isEmpty() ? m_address.Folder : m_address.hostAndPort();
        fail(PushRefused, LoadStr(TextPushRefused).arg(server, m_branch, m_pushRefusal));
        return PushOutcome::Failed;
    }
    return PushOutcome::Pushed;
}

bool GitPagesSession::reapplyOntoNewTip(bool &madeCommit)
{
    madeCommit = false;
    // What this publish changed: the difference its commit made.
    OwnedCommit ours;
    OwnedCommit ourParent;
    OwnedTree ourTree;
    OwnedTree parentTree;
    git_oid ourId{};
    // A first commit has no parent; parentTree then stays null and the diff below lists every file
    // as added.
    if (git_reference_name_to_id(&ourId, m_repository, "HEAD") != 0
        || git_commit_lookup(ours.out(), m_repository, &ourId) != 0
        || git_commit_tree(ourTree.out(), ours.get()) != 0
        || (git_commit_parentcount(ours.get()) > 0
            && (git_commit_parent(ourParent.out(), ours.get(), 0) != 0
                || git_commit_tree(parentTree.out(), ourParent.get()) != 0)))
        return failFromGit(TextReapplyProblem);
    OwnedDiff changes;
    if (git_diff_tree_to_tree(changes.out(), m_repository, parentTree.get(), ourTree.get(), nullptr) != 0)
        return failFromGit(TextReapplyProblem);

    // Fetched again now, after the failed push, so the tip is the one that moved.
    bool there = false;
    git_oid tip{};
    if (!fetchBranch(true, there, tip))
        return false;
    OwnedCommit newTip;
    OwnedTree newTipTree;
    OwnedIndex index;
    // The in-memory index starts from the new tip's tree, or empty when the server's branch has
    // gone.
    if ((there
         && (git_commit_lookup(newTip.out(), m_repository, &tip) != 0
             || git_commit_tree(newTipTree.out(), newTip.get()) != 0))
        || git_index_new(index.out()) != 0
        || (there && git_index_read_tree(index.get(), newTipTree.get()) != 0))
        return failFromGit(TextReapplyProblem);
    for (size_t i = 0; i < git_diff_num_deltas(changes.get()); ++i) {
        const git_diff_delta *delta = git_diff_get_delta(changes.get(), i);
        int result = 0;
        // A deletion the new tip already made is not an error.
        if (delta->status == GIT_DELTA_DELETED) {
            result = git_index_remove(index.get(), delta->old_file.path, 0);
            result = result == GIT_ENOTFOUND ? 0 : result;
        } else {
            // Additions and modifications alike take this commit's version of the whole file,
            // replacing whatever the other push put there.
            git_index_entry entry{};
            entry.mode = delta->new_file.mode;
            entry.id = delta->new_file.id;
            entry.path = delta->new_file.path;
            result = git_index_add(index.get(), &entry);
        }
        if (result != 0)
            return failFromGit(TextReapplyProblem);
    }
    git_oid tree{};
    // The index belongs to no repository, so the tree is written into m_repository explicitly.
    if (git_index_write_tree_to(&tree, index.get(), m_repository) != 0)
        return failFromGit(TextReapplyProblem);

    git_oid commit = tip;
    // No commit is needed when the replayed tree equals the new tip's; the clone then just follows
    // the tip.
    if (!there || !git_oid_equal(&tree, git_commit_tree_id(newTip.get()))) {
        OwnedTree treeObject;
        const git_commit *parents[] = {newTip.get()};
        // The new commit keeps this publish's author, committer and message; a null reference name
        // leaves every branch unmoved until resetTo.
        if (git_tree_lookup(treeObject.out(), m_repository, &tree) != 0
            || git_commit_create(&commit, m_repository, nullptr, git_commit_author(ours.get()),
                                 git_commit_committer(ours.get()), nullptr, git_commit_message(ours.get()),
                                 treeObject.get(), there ? 1 : 0, parents)
                   != 0)
            return failFromGit(TextReapplyProblem);
        madeCommit = true;
    }
    // The clone follows: the branch, its index and its work tree.
    return resetTo(true, commit);
}

bool GitPagesSession::finishUpload()
{
    // Reset first, so after a call the caller can read whether a commit was made and whether it
    // had to be replayed.
    m_committed = m_reapplied = false;
    if (!m_connected)
        return fail(NotConnected, LoadStr(TextNotConnected));
    if (m_cancelled)
        return fail(Cancelled, LoadStr(TextCancelled));
    bool madeCommit = false;
    if (!commitChanges(madeCommit))
        return false;
    m_committed = madeCommit;
    if (!madeCommit)
        return true;  // the server has it all already
    PushOutcome outcome = push();
    if (outcome == PushOutcome::Moved) {
        // Someone else pushed meanwhile: their commits stay, ours goes on top.
        m_reapplied = true;
        if (!reapplyOntoNewTip(madeCommit))
            return false;
        if (!madeCommit)
            return true;  // the new tip holds this page as it is already
        outcome = push();
        // A second move is not chased again: the upload fails and names the branch and server.
        if (outcome == PushOutcome::Moved) {
            const QString server = m_address.Host.isEmpty() ? m_address.Folder : m_address.hostAndPort();
            return fail(PushRefused, LoadStr(TextMovedTwice).arg(m_branch, server));
        }
    }
    // Failed gives false with the error set by push().
    return outcome == PushOutcome::Pushed;
}

void GitPagesSession::disconnect()
{
    // The files are in the clone only: nothing of them needs syncing to disk.
    m_folder.reset();
    if (m_repository) {
        git_repository_free(m_repository);
        m_repository = nullptr;
    }
    m_connected = false;
}

int GitPagesSession::credentialsFor(git_credential **out, const char *, const char *userFromUrl,
                                    unsigned int allowed, void *payload)
{
    // Every remote call sets the payload to the session, so this cast is what links libgit2 back
    // to it.
    auto *self = static_cast<GitPagesSession *>(payload);
    if (self->m_cancelled)
        return GIT_EUSER;
    // The user name comes from the URL first, then from the session, and otherwise is "git".
    const QByteArray user = userFromUrl && *userFromUrl ? QByteArray(userFromUrl)
                            : self->m_user.isEmpty()    ? QByteArray("git")
                                                        : self->m_user.toUtf8();
    // SSH first asks for the user name alone; answering it does not count as the one login
    // attempt.
    if (allowed & GIT_CREDENTIAL_USERNAME)
        return git_credential_username_new(out, user.constData());
    // Asked again: the server turned the login down.
    if (self->m_loginOffered) {
        self->m_loginRefused = true;
        return GIT_EUSER;
    }
    // Only one key or password is offered per connection, so a wrong one fails at once instead of
    // being retried.
    self->m_loginOffered = true;
    const QString keyFile = self->m_options.privateKeyFile;
    const QByteArray secret = self->m_password.toUtf8();
    if ((allowed & GIT_CREDENTIAL_SSH_KEY) && !keyFile.isEmpty()) {
        // A missing, unreadable or non-regular key file aborts before libssh2 is given it.
        if (!QFileInfo(keyFile).isFile() || !QFileInfo(keyFile).isReadable())
            return GIT_EUSER;
        // The password doubles as the key's passphrase; empty means the key has none.
        return git_credential_ssh_key_new(out, user.constData(), nullptr,
                                          QFile::encodeName(keyFile).constData(),
                                          secret.isEmpty() ? nullptr : secret.constData());
    }
    if (allowed & GIT_CREDENTIAL_USERPASS_PLAINTEXT)
        return git_credential_userpass_plaintext_new(out, user.constData(), secret.constData());
    // The server offered no kind of login this session can answer.
    self->m_loginRefused = true;
    return GIT_EUSER;
}

int GitPagesSession::checkCertificate(git_cert *certificate, int valid, const char *, void *payload)
{
    auto *self = static_cast<GitPagesSession *>(payload);
    if (certificate->cert_type == GIT_CERT_HOSTKEY_LIBSSH2) {
        const auto *hostKey = reinterpret_cast<const git_cert_hostkey *>(certificate);
        // Only a raw key can be compared with the known-hosts file; a key given as hashes only is
        // refused.
        if (!(hostKey->type & GIT_CERT_SSH_RAW))
            return GIT_ECERTIFICATE;
        const QByteArray key(hostKey->hostkey, qsizetype(hostKey->hostkey_len));
        const QString kind = sshKeyKind(key);
        const HostKeyStanding standing
            = LookUpHostKey(self->m_options.knownHostsFile, KnownHostsName(self->m_address), kind, key);
        if (standing == HostKeyStanding::Trusted && !self->m_onlyIdentity)
            return 0;
        self->m_refused.IdentityKind = ServerIdentity::Kind::HostKey;
        self->m_refused.Fingerprint = Sha256Fingerprint(key);
        self->m_refused.Key = key;
        self->m_refused.KeyType = kind;
        // Identity-only fetches never report a changed key, since they refuse every key anyway.
        self->m_refused.Changed = standing == HostKeyStanding::Changed && !self->m_onlyIdentity;
        return GIT_ECERTIFICATE;
    }
    if (certificate->cert_type == GIT_CERT_X509) {
        const auto *x509 = reinterpret_cast<const git_cert_x509 *>(certificate);
        const QString fingerprint
            = Sha256Fingerprint(QByteArray(static_cast<const char *>(x509->data), qsizetype(x509->len)));
        // A certificate the system already trusts passes, as does one whose SHA-256 fingerprint
        // equals the one the user accepted before.
        if (valid
            || (!self->m_options.trustedCertificate.isEmpty()
                && fingerprint == self->m_options.trustedCertificate))
            return 0;
        self->m_refused.IdentityKind = ServerIdentity::Kind::Certificate;
        self->m_refused.Fingerprint = fingerprint;
        return GIT_ECERTIFICATE;
    }
    // Any other kind of certificate is left to libgit2's own verdict.
    return valid ? 0 : GIT_ECERTIFICATE;
}

}  // namespace velmora
