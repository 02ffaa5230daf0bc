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
// with the fingerprint, at a key or certificate the user has not trusted); make the
// server's directory (unless the server wants none made; an error there is
// ignored) and enter it; make "graphics" and "backgrnd" (same); send the
// page as text, then each referred file, text or binary by its extension. A server without directories gets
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
#include "publish/serverrecords.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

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
    ISPDetails Preset;    // the server's provider (PresetForServer)
    QString HTMLFolder;   // the folder the page and its files live in
    QString PageFile;     // the page's HTML file, in HTMLFolder
    QList<UploadFile> Resources;
    FtpOptions Options;
};

// The server's preset from the list, or the one used when it has none:
// directories may be made, no login flag, no texts.
ISPDetails PresetForServer(const ISPList &presets, const tWWWServerType1 &server);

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
    enum class Outcome { Sent, Failed, Missing, Outside };
    Q_ENUM(Outcome)
    // Trust: the server's key or certificate is not trusted (refusedIdentity()).
    enum class Failure { None, Login, Directory, Transfer, Cancelled, Password, Trust };
    Q_ENUM(Failure)

    struct FileResult {
        QString Reference;  // as given ("" for the page itself)
        QString LocalFile;
        QString RemoteName;
        Outcome Result = Outcome::Sent;
        QString Detail;     // why a file was not sent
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
    void progressChanged(int filesDone, int filesTotal, qint64 bytesDone, qint64 bytesTotal);
    // `name`: the file as it is named on the server; for a file that was
    // not sent for want of a usable local file, the page's reference.
    void fileFinished(const QString &name, velmora::UploadEngine::Outcome outcome,
                      const QString &detail);
    void finished(bool succeeded);

private:
    bool PasswordReadable();
    bool ConnectToServer();
    bool SendFiles();
    bool SetTransferType(const QString &localFile);
    void ShowStatus(int id, const QString &tail = QString());
    void ShowMessage(const QString &text);
    void record(const FileResult &result);
    void setFailure(Failure failure, const QString &reason = QString());
    void reportProgress(qint64 currentFileBytes, bool force);
    bool cancelled() const { return m_cancelled; }

    UploadJob m_job;
    std::unique_ptr<FtpSession> m_session;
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
};

}  // namespace velmora
