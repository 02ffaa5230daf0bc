#pragma once
// The session for a Git host's pages ("git+ssh://", "git+https://",
// "git+file://"): the host serves a branch of a repository as a web site.
//
// The program keeps a clone of that branch of its own, one per server
// (options.cloneFolder). Connecting fetches the branch and sets the clone to
// it exactly as the server has it, whatever an earlier publish left there; a
// branch the server does not have yet starts empty, with no history. The
// directories and files of the upload are then those of the clone's work
// tree (through a FolderSession on it); nothing leads out of it or into
// Git's own ".git" folder. finishUpload() commits what changed, with the
// message "Publish <page>", and pushes the branch. A publish that changed
// nothing makes no commit and sends nothing.
//
// History is never rewritten and nothing is forced: when the server turns
// the push away because its branch moved on meanwhile, the branch is fetched
// again, the files this publish changed are put onto its new tip, and the
// push is tried once more; a second refusal is reported in words.
//
// SSH logs in with the private key file (the password is its passphrase) or
// the password; the server's host key must be in the program's known-hosts
// file, as for SFTP, else it is refused with its fingerprint
// (refusedIdentity()). HTTPS logs in with the user name and a token (the
// password); a certificate the system cannot vouch for is refused the same
// way unless its fingerprint is the one trusted for the server.

#include "publish/foldersession.h"
#include "publish/ftpsession.h"
#include "publish/serveraddress.h"

#include <atomic>
#include <memory>
#include <QString>

struct git_repository;
struct git_remote;
struct git_credential;
struct git_cert;
struct git_oid;

namespace velmora {

// The folder the program keeps its clone of a server's branch in: one per
// server, named from the server's name so that any name makes one safe
// folder name, under the program's home folder.
QString GitCloneFolder(const QString &serverName);

// What a commit says was published: the page's title, else its file's name
// without the extension.
QString PublishedPageName(const QString &pageFile);

class GitPagesSession : public FtpSession
{
public:
    explicit GitPagesSession(const FtpOptions &options = FtpOptions());
    ~GitPagesSession() override;

    bool connectToHost(const QString &address, const QString &userName, const QString &password) override;
    bool makeDirectory(const QString &path) override;
    bool changeDirectory(const QString &path) override;
    bool sendFile(const QString &localFile, const QString &remoteName, bool binary) override;
    bool writesWholeFiles() const override { return true; }
    bool renameFile(const QString &from, const QString &to) override;
    bool removeFile(const QString &remoteName) override;
    bool listDirectory(const QString &path, QList<RemoteEntry> &entries) override;
    bool receiveFile(const QString &remoteName, QByteArray &data, qint64 maxBytes) override;
    // Commits what changed in the clone and pushes it (see above).
    bool finishUpload() override;
    void disconnect() override;
    void cancel() override;

    bool isConnected() const override { return m_connected; }
    int error() const override { return m_error; }
    QString errorText() const override { return m_errorText; }
    void clearError() override;
    void setProgressHandler(ProgressHandler handler) override;
    ServerIdentity refusedIdentity() const override { return m_refused; }

    // Only asks the server which branches it has, as a test of the address,
    // the login and the server's key: true when it answered, with
    // `branchThere` saying whether the branch is one of them. The clone is
    // not touched.
    bool lookAtRemote(const QString &address, const QString &userName, const QString &password,
                      bool &branchThere);

    // Connects to `address` only to see its host key or certificate, which
    // it never accepts; nothing is logged in. False, with errorText(), when
    // the server showed none.
    bool fetchIdentity(const QString &address, ServerIdentity &identity);

    // The branch published to ("gh-pages" unless the options name one).
    QString branch() const { return m_branch; }
    // Whether the last finishUpload() made a commit, and whether it had to
    // put its files onto a branch that moved meanwhile.
    bool committed() const { return m_committed; }
    bool reapplied() const { return m_reapplied; }

    // Errors that are the session's own; the first ones have the numbers
    // the other sessions give them.
    enum LocalError {
        NotConnected = 1001,
        BadAddress,
        BadRemoteName,
        LocalFileUnreadable,
        Cancelled,
        CannotReach = 1101,
        LoginRefused,
        PushRefused,
        CloneProblem,
        SshUnavailable,
    };

private:
    enum class PushOutcome { Pushed, Moved, Failed };

    bool fail(int code, const QString &text);
    // Fails with what libgit2 said about `result`, in the words that fit
    // what went wrong (refused key, login, cancel...); `textId` names the
    // step for anything else.
    bool failFromGit(int textId);
    bool takeAddress(const QString &address, const QString &userName, const QString &password);
    bool openClone();
    // Asks the server for its branch: `there` and `tip` say whether it has
    // it and at which commit; the commits are fetched into the clone when
    // `download` is set.
    bool fetchBranch(bool download, bool &there, git_oid &tip);
    // The clone's branch set to `tip` (or, for a branch the server does not
    // have, made anew and empty), its work tree and index to match.
    bool resetTo(bool there, const git_oid &tip);
    bool commitChanges(bool &madeCommit);
    PushOutcome push();
    // The files the last commit changed put onto the branch's new tip.
    bool reapplyOntoNewTip(bool &madeCommit);
    // `path` (relative to the current directory, or to the work tree when
    // it begins with "/") as a path inside the work tree that never climbs
    // out, never reaches ".git" and never passes a symbolic link (its own
    // name may be one when `nameMayBeLink`); false, with the error set,
    // otherwise.
    bool insideWorkTree(const QString &path, bool nameMayBeLink = false);
    // The folder session's error taken over as this session's.
    bool fromFolder(bool done);

    static int credentialsFor(git_credential **out, const char *url, const char *userFromUrl,
                              unsigned int allowed, void *payload);
    static int checkCertificate(git_cert *certificate, int valid, const char *host, void *payload);
    static int keepGoing(void *payload);
    static int onPushStatus(const char *reference, const char *status, void *payload);

    FtpOptions m_options;
    ServerAddress m_address;
    QString m_user;
    QString m_password;
    QString m_branch;
    git_repository *m_repository = nullptr;
    std::unique_ptr<FolderSession> m_folder;
    QString m_currentDirectory;  // relative to the work tree, "" at its top
    std::atomic_bool m_cancelled{false};
    bool m_connected = false;
    bool m_committed = false;
    bool m_reapplied = false;
    int m_error = 0;
    QString m_errorText;
    ServerIdentity m_refused;
    ProgressHandler m_progress;

    // What the callbacks of one exchange with the server found.
    bool m_onlyIdentity = false;  // refuse whatever the server shows (fetchIdentity)
    bool m_loginOffered = false;
    bool m_loginRefused = false;
    QString m_pushRefusal;  // the server's words for a reference it refused
};

}  // namespace velmora
