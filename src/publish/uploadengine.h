#pragma once
// Uploads a page and the local files it refers to to one server by FTP,
// FTP with TLS or SFTP, or copies them into a folder (see serveraddress.h).
//
// The engine runs on a worker thread of its own and reports through signals
// (received on the caller's thread): status texts, messages for the user,
// progress in files and bytes, the outcome of each file and the result.
// cancel() may be called at any moment; it stops the connection or the
// transfer under way at once and the upload then counts as failed.
//
// The sequence: stop at once for a server whose stored password could not
// be read (rather than log in without it); connect and log in (stopping,
// with the fingerprint, at a key or certificate the user has not trusted);
// make every missing level of the server's directory (unless the server
// wants none made; an existing level is no error) and enter it. Then read
// the manifest of what was sent before (publishmanifest.h) and list the
// folders the files go to, removing what an upload stopped half-way left
// there; and send what is new, changed, missing on the server or of another
// size (or, where the server lists it, another MD5) there, unless the job
// asks for every file. The pictures go first and the page last, each under a
// temporary name beside its own and renamed into place only once whole
// (removing the old file first where a server will not rename over it), so
// that the server always holds a whole old or a whole new page; a page whose
// picture did not arrive is held back. Folders a file needs are made, every
// level. The manifest follows the page; then the session finishes the upload
// (a Git session commits what changed and pushes it), and the upload fails
// when it cannot. After a cancel or a lost connection a session of its own
// removes the file that was on its way.
//
// A JPEG goes without its personal metadata (picturemetadata.h) unless the
// job keeps it: a copy made for the upload is sent in its place.
//
// Files go text or binary by their extension. A server without directories gets
// a copy of the page, "<base>.nodir.html" beside it, whose links to
// "graphics/" and "backgrnd/" are flattened; a GeoCities server's copy gets
// the provider's footer. The page's own file is never changed.
//
// Only files inside the HTML folder are sent: a reference that leads out of
// it (an absolute path, "..", a "file:" or other address, a link that
// resolves outside) is skipped and reported, as is a missing file; either
// makes the upload count as failed, as a file that could not be sent does.

#include "base/filecase.h"
#include "publish/ftpsession.h"
#include "publish/publishmanifest.h"
#include "publish/serverrecords.h"

#include <atomic>
#include <memory>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>

class QThread;

namespace velmora {

// One file the page refers to: the link as written in the page, relative to
// the HTML folder with "/" separators, and the file it was resolved to.
struct UploadFile {
    QString Reference;
    QString LocalPath;
};

struct UploadJob {
    tWWWServerType1 Server;
    ISPDetails Preset;   // the server's provider (PresetForServer)
    QString HTMLFolder;  // the folder the page and its files live in
    QString PageFile;    // the page's HTML file, in HTMLFolder
    QList<UploadFile> Resources;
    FtpOptions Options;
    bool SendEveryFile = false;  // else only what the server does not have as it is here
    bool DryRun = false;         // say what would be sent and why (filePlanned), send nothing
    // JPEGs go without their location, serial numbers and other personal
    // metadata (a copy is sent; the files here are not changed).
    bool RemovePersonalData = true;
};

// The name a file has on the server while it is on its way; it is put in
// place under its own name only once it arrived whole.
QString UploadTemporaryName(const QString &remoteName);
// True for a name UploadTemporaryName gives (or a folder's file on its way
// to one): what an upload stopped half-way left behind.
bool IsUploadTemporaryName(const QString &name);

// The server's preset from the list, or the one used when it has none:
// directories may be made, no login flag, no texts.
ISPDetails PresetForServer(const ISPList &presets, const tWWWServerType1 &server);

// The status during a file: "Sending big1.jpg, 1.2 of 2.6 MB", both
// figures in the unit of the file's size.
QString SendingText(const QString &name, qint64 sent, qint64 total);

// True for the extensions sent as text: html, htm, txt, doc, shtml.
bool IsTextTransfer(const QString &localFile);

// The footer a GeoCities page carries, put in front of every </BODY>.
QByteArray AddGeoCitiesFooter(const QByteArray &page);
// The page for a server without directories: "graphics/" and then
// "backgrnd/" removed wherever they occur, in any letter case.
QByteArray FlattenPageLinks(const QByteArray &page);

class UploadEngine : public QObject
{
    Q_OBJECT

public:
    // Unchanged: on the server as it is here already, so not sent again.
    enum class Outcome { Sent, Failed, Missing, Outside, Unchanged };
    Q_ENUM(Outcome)
    // Login: the server could not be reached or refused the login (the
    // message says which). Trust: the server's key or certificate is not
    // trusted (refusedIdentity()).
    enum class Failure { None, Login, Directory, Transfer, Cancelled, Password, Trust };
    Q_ENUM(Failure)

    struct FileResult {
        QString Reference;  // as given ("" for the page itself)
        QString LocalFile;
        QString RemoteName;
        Outcome Result = Outcome::Sent;
        QString Detail;  // why a file was not sent
    };

    // Where a referred file is read from and the name it gets on the server;
    // Outcome::Outside or Missing (with Detail) when it is not to be sent.
    static FileResult ResolveFile(const QString &htmlFolder, const UploadFile &file, bool flatDir);
    // The same with the folders of one upload, each listed once for all its files.
    static FileResult ResolveFile(const QString &htmlFolder, const UploadFile &file, bool flatDir,
                                  FolderCaseCache &folders);

    // The upload talks through the session `makeSession` gives for the
    // job's options; the first form uses the session MakeSession gives for
    // the server's address. The session's options also carry the trusted
    // keys and certificate and the login key of the server.
    explicit UploadEngine(const UploadJob &job, QObject *parent = nullptr);
    UploadEngine(const UploadJob &job, const FtpSessionFactory &makeSession, QObject *parent = nullptr);
    ~UploadEngine() override;  // cancels and waits for the worker

    void start();
    void cancel();
    bool isRunning() const;
    // Waits for the worker to end; false when `msecs` ran out first.
    bool wait(int msecs);

    // Valid once finished() has been sent.
    bool uploadSucceeded() const { return m_succeeded; }
    Failure failure() const { return m_failure; }
    QList<FileResult> results() const;
    // One line for the user that states the outcome and why: how many
    // files were sent and which were not, or why nothing could be sent.
    QString outcomeText() const;
    // The key or certificate the server showed and the session refused, for
    // the user to decide on; empty unless failure() is Trust.
    ServerIdentity refusedIdentity() const { return m_refused; }

    // The whole upload on the calling thread (the worker runs this).
    bool RunUpload();

signals:
    void statusChanged(const QString &text);
    void messageRaised(const QString &text);
    // At most every tenth of a second while data flows, and at each file's
    // start and end: every file's bytes, and those of the file under way.
    void progressChanged(int filesDone, int filesTotal, qint64 bytesDone, qint64 bytesTotal);
    void fileProgress(const QString &name, qint64 sent, qint64 total);
    // `name`: the file as it is named on the server; for a file that was
    // not sent for want of a usable local file, the page's reference.
    void fileFinished(const QString &name, velmora::UploadEngine::Outcome outcome, const QString &detail);
    void finished(bool succeeded);
    // A dry run: what would happen to the file (named as fileFinished names
    // it) and why.
    void filePlanned(const QString &name, bool wouldSend, const QString &why);

private:
    // What the server holds before the upload: the manifest of what was
    // sent before, the files listed in the folders the upload writes to
    // (remote name -> size, and the MD5 where the server lists one) and
    // those folders that exist.
    struct ServerSurvey {
        PublishManifest manifest;
        QHash<QString, qint64> listed;
        QHash<QString, QByteArray> listedMd5;  // where the server lists an MD5
        QSet<QString> folders;
    };

    bool PasswordReadable();
    bool ConnectToServer();
    bool SendFiles();
    bool SetTransferType(const QString &localFile);
    // Returns the last refusal, empty when every level was made or there.
    QString MakeEveryLevel(const QString &path);
    // Makes `folder` unless `folders` (those known to be there) has it.
    void MakeFolder(const QString &folder, QSet<QString> &folders);
    ServerSurvey SurveyServer(const QList<FileResult> &files);
    // Sends the file under its temporary name and renames it into place;
    // on failure `why` says why and nothing of it is left on the server.
    bool PutInPlace(const QString &localFile, const QString &remoteName, bool binary, QString &why);
    void RemoveTemporary();
    void RemoveTemporaryAfterwards();
    void WriteManifest(PublishManifest manifest, const QStringList &textFilesSent);
    void ShowStatus(int id, const QString &tail = QString());
    void ShowMessage(const QString &text);
    void record(const FileResult &result);
    void setFailure(Failure failure, const QString &reason = QString());
    void reportProgress(qint64 currentFileBytes, bool force);
    // The file `name` (as on the server) is sent from `localFile` next.
    void beginFile(const QString &name, const QString &localFile);
    bool cancelled() const { return m_cancelled; }

    UploadJob m_job;
    FtpSessionFactory m_makeSession;
    std::unique_ptr<FtpSession> m_session;
    QString m_pendingTemporary;       // a file on its way under its temporary name
    bool m_directoryMissing = false;  // a dry run found no server directory
    QThread *m_thread = nullptr;
    std::atomic_bool m_cancelled{false};
    std::atomic_bool m_succeeded{false};
    std::atomic<Failure> m_failure{Failure::None};
    bool m_binary = true;

    mutable QMutex m_resultsLock;
    QList<FileResult> m_results;
    QString m_failureReason;  // why the upload stopped, when no file says it
    ServerIdentity m_refused;

    int m_filesDone = 0;
    int m_filesTotal = 0;
    qint64 m_bytesDone = 0;
    qint64 m_bytesTotal = 0;
    qint64 m_lastProgressAt = 0;
    QString m_currentFile;  // as named on the server
    qint64 m_currentFileSize = 0;
};

}  // namespace velmora
