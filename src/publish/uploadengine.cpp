#include "publish/uploadengine.h"

#include "base/atomicfile.h"
#include "base/filecase.h"
#include "base/pathhelpers.h"
#include "base/settingsstore.h"
#include "base/stringhelpers.h"
#include "base/stringtable.h"
#include "publish/isppresets.h"
#include "publish/knownhosts.h"
#include "publish/sessionfactory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>

namespace velmora {

namespace {

// String table numbers of the upload's texts.
enum Text {
    TextCancelled = 203,
    TextConnecting = 204,
    TextNoDirectory = 205,
    TextCheckDirectory = 206,
    TextUploading = 207,
    TextUploadError = 208,
    TextDisconnecting = 209,
    TextDisconnected = 210,
    TextCompleted = 211,
    TextNoLogin = 212,
    TextFileCancelled = 9300,
    TextMissing = 9320,
    TextOutside = 9321,
    TextCopyUnwritable = 9322,
    TextPasswordUnreadable = 9323,
    TextPasswordLocked = 9324,
    TextPasswordOutcome = 9325,
    TextSucceeded = 9326,
    TextFailed = 9327,
    TextFilesNotSent = 9328,
    TextNotTried = 9329,
};

const QByteArray GeoCitiesFooter =
    "<hr><center><b>This page hosted by<a href=\"/\"><img src=\"/pictures/gc_icon.gif\" "
    "border=0 align=middle></a>"
    "Get your own <a href=\"/\">Free Home Page</a></b></center>"
    "\r\n";

// Progress reaches the caller's thread at most this often during a file.
constexpr qint64 ProgressIntervalMs = 100;

QString withoutBlanks(QString name)
{
    return name.remove(u' ');
}

QElapsedTimer &clock()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

// What the session needs to know of the server beside its address and
// login: the keys and the certificate the user trusts, the key that logs in.
FtpOptions sessionOptions(const UploadJob &job)
{
    FtpOptions options = job.Options;
    if (options.knownHostsFile.isEmpty())
        options.knownHostsFile = KnownHostsFileFor(SettingsStore::shared().filePath());
    if (options.trustedCertificate.isEmpty())
        options.trustedCertificate = job.Server.TrustedCertificate;
    if (options.privateKeyFile.isEmpty())
        options.privateKeyFile = job.Server.KeyFile;
    return options;
}

bool isInside(const QString &canonicalFile, const QString &canonicalFolder)
{
    return !canonicalFile.isEmpty() && !canonicalFolder.isEmpty()
           && canonicalFile.startsWith(canonicalFolder + u'/');
}

// What the user is told a file is called: its name on the server, or, when
// no usable local file was found, the reference as the page writes it.
QString reportedName(const UploadEngine::FileResult &file)
{
    const bool wentToServer = file.Result == UploadEngine::Outcome::Sent
                              || file.Result == UploadEngine::Outcome::Failed;
    return wentToServer || file.Reference.isEmpty() ? file.RemoteName : file.Reference;
}

}  // namespace

ISPDetails PresetForServer(const ISPList &presets, const tWWWServerType1 &server)
{
    const int index = FindISP(presets, server.ISP);
    if (index >= 0)
        return presets.at(index);
    ISPDetails none;
    none.CreateDir = true;
    none.Login = false;
    return none;
}

bool IsTextTransfer(const QString &localFile)
{
    const qsizetype dot = localFile.lastIndexOf(u'.');
    const qsizetype slash = localFile.lastIndexOf(u'/');
    if (dot < 0 || dot < slash)
        return false;
    static const QStringList textExtensions{"html", "htm", "txt", "doc", "shtml"};
    return textExtensions.contains(localFile.mid(dot + 1).toLower());
}

QByteArray AddGeoCitiesFooter(const QByteArray &page)
{
    // Found in any letter case; the tag itself keeps its own.
    const QByteArray lower = page.toLower();
    QByteArray out;
    out.reserve(page.size() + GeoCitiesFooter.size());
    qsizetype from = 0;
    for (qsizetype at = lower.indexOf("</body>"); at >= 0; at = lower.indexOf("</body>", at + 1)) {
        out += page.mid(from, at - from);
        out += GeoCitiesFooter;
        from = at;
    }
    out += page.mid(from);
    return out;
}

QByteArray FlattenPageLinks(const QByteArray &page)
{
    // Latin-1 keeps every byte as it is while the text is worked on.
    QString text = QString::fromLatin1(page);
    text = ReplaceAllNoCase(text, QStringLiteral("graphics/"), QString());
    text = ReplaceAllNoCase(text, QStringLiteral("backgrnd/"), QString());
    return text.toLatin1();
}

UploadEngine::FileResult UploadEngine::ResolveFile(const QString &htmlFolder, const UploadFile &file,
                                                   bool flatDir)
{
    FolderCaseCache folders;
    return ResolveFile(htmlFolder, file, flatDir, folders);
}

UploadEngine::FileResult UploadEngine::ResolveFile(const QString &htmlFolder, const UploadFile &file,
                                                   bool flatDir, FolderCaseCache &folders)
{
    FileResult result;
    result.Reference = file.Reference;
    const auto refuse = [&result](Outcome outcome, const QString &why) {
        result.Result = outcome;
        if (outcome == Outcome::Outside)
            result.RemoteName.clear();
        result.Detail = why;
        return result;
    };

    // The remote name comes from the reference: relative, inside the
    // server's directory, no address of any kind.
    QString reference = file.Reference.trimmed();
    reference.replace(u'\\', u'/');
    if (reference.isEmpty() || reference.startsWith(u'/') || reference.contains(u':'))
        return refuse(Outcome::Outside, LoadStr(TextOutside));
    const QString cleaned = QDir::cleanPath(reference);
    if (cleaned == QLatin1String(".") || cleaned == QLatin1String("..")
        || cleaned.startsWith(QLatin1String("../")))
        return refuse(Outcome::Outside, LoadStr(TextOutside));

    result.RemoteName = cleaned.toLower();
    if (flatDir) {
        result.RemoteName = ReplaceAllNoCase(result.RemoteName, QStringLiteral("backgrnd/"), QString());
        result.RemoteName = ReplaceAllNoCase(result.RemoteName, QStringLiteral("graphics/"), QString());
    }

    // The local file: the one the link was resolved to, else the link under
    // the HTML folder as written, else in lower case (as the pictures were
    // once stored), else in whatever letter case the file has (a page
    // writes backgrnd/waves.jpg for Waves.JPG). Whatever it is, it must
    // really lie in the HTML folder; links through symbolic links that lead
    // out of it are refused too.
    const QString canonicalFolder = QFileInfo(htmlFolder).canonicalFilePath();
    bool sawOutside = false;
    const auto take = [&](const QString &candidate) {
        const QFileInfo info(candidate);
        if (!info.exists())
            return false;
        if (!info.isFile() || !isInside(info.canonicalFilePath(), canonicalFolder)) {
            sawOutside = true;
            return false;
        }
        result.LocalFile = info.canonicalFilePath();
        return true;
    };
    const QString asWritten = JoinPath(htmlFolder, cleaned);
    // The search in any letter case comes last: it reads through folders.
    if (take(file.LocalPath) || take(asWritten) || take(JoinPath(htmlFolder, cleaned.toLower()))
        || take(folders.existingPathAnyCase(asWritten)))
        return result;
    if (sawOutside)
        return refuse(Outcome::Outside, LoadStr(TextOutside));
    result.LocalFile = asWritten;
    return refuse(Outcome::Missing, LoadStr(TextMissing));
}

UploadEngine::UploadEngine(const UploadJob &job, QObject *parent)
    : UploadEngine(job,
                   [address = job.Server.Address](const FtpOptions &options) { return MakeSession(address, options); },
                   parent)
{
}

UploadEngine::UploadEngine(const UploadJob &job, const FtpSessionFactory &makeSession, QObject *parent)
    : QObject(parent), m_job(job), m_session(makeSession(sessionOptions(job)))
{
    m_session->setProgressHandler([this](qint64 sent, qint64) { reportProgress(sent, false); });
}

UploadEngine::~UploadEngine()
{
    cancel();
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void UploadEngine::start()
{
    if (m_thread)
        return;
    m_thread = QThread::create([this] { RunUpload(); });
    m_thread->start();
}

void UploadEngine::cancel()
{
    m_cancelled = true;
    m_session->cancel();
}

bool UploadEngine::isRunning() const
{
    return m_thread && m_thread->isRunning();
}

bool UploadEngine::wait(int msecs)
{
    return !m_thread || m_thread->wait(QDeadlineTimer(msecs));
}

QList<UploadEngine::FileResult> UploadEngine::results() const
{
    QMutexLocker lock(&m_resultsLock);
    return m_results;
}

QString UploadEngine::outcomeText() const
{
    QMutexLocker lock(&m_resultsLock);
    const auto sent = std::count_if(m_results.cbegin(), m_results.cend(),
                                    [](const FileResult &file) { return file.Result == Outcome::Sent; });
    const Failure failure = m_failure;
    if (failure == Failure::None)
        return m_succeeded ? LoadStr(TextSucceeded).arg(sent).arg(m_filesTotal) : QString();
    if (failure == Failure::Cancelled)
        return LoadStr(TextFailed).arg(LoadStr(TextCancelled));
    if (failure != Failure::Transfer || !m_failureReason.isEmpty())
        return LoadStr(TextFailed).arg(m_failureReason);

    QStringList notSent;
    for (const FileResult &file : m_results)
        if (file.Result != Outcome::Sent)
            notSent << QStringLiteral("%1 (%2)").arg(reportedName(file), file.Detail);
    QString why = LoadStr(TextFilesNotSent)
                      .arg(QString::number(sent), QString::number(m_filesTotal), notSent.join(QStringLiteral(", ")));
    const qsizetype untried = m_filesTotal - m_results.size();
    if (untried > 0)
        why += u' ' + LoadStr(TextNotTried).arg(untried);
    return LoadStr(TextFailed).arg(why);
}

void UploadEngine::ShowStatus(int id, const QString &tail)
{
    // After Cancel only the word that it was cancelled is shown.
    if (!cancelled())
        emit statusChanged(LoadStr(id) + tail);
}

void UploadEngine::ShowMessage(const QString &text)
{
    if (!cancelled())
        emit messageRaised(text);
}

void UploadEngine::record(const FileResult &result)
{
    {
        QMutexLocker lock(&m_resultsLock);
        m_results << result;
    }
    emit fileFinished(reportedName(result), result.Result, result.Detail);
}

void UploadEngine::setFailure(Failure failure, const QString &reason)
{
    m_failure = failure;
    QMutexLocker lock(&m_resultsLock);
    m_failureReason = reason;
}

void UploadEngine::reportProgress(qint64 currentFileBytes, bool force)
{
    const qint64 now = clock().elapsed();
    if (!force && now - m_lastProgressAt < ProgressIntervalMs)
        return;
    m_lastProgressAt = now;
    emit progressChanged(m_filesDone, m_filesTotal, m_bytesDone + currentFileBytes, m_bytesTotal);
}

bool UploadEngine::SetTransferType(const QString &localFile)
{
    m_binary = !IsTextTransfer(localFile);
    return m_binary;
}

bool UploadEngine::RunUpload()
{
    bool succeeded = false;
    if (PasswordReadable() && ConnectToServer() && !cancelled())
        succeeded = SendFiles() && !cancelled();
    // Closed here, on the worker, however the upload ended; a cancelled or
    // broken session does not wait for the server's goodbye.
    m_session->disconnect();
    if (cancelled()) {
        succeeded = false;
        setFailure(Failure::Cancelled);
        emit statusChanged(LoadStr(TextCancelled));
    }
    m_succeeded = succeeded;
    emit finished(succeeded);
    return succeeded;
}

bool UploadEngine::PasswordReadable()
{
    // Logging in without the password would only fail, and may count
    // against the account: the user is told what to do instead.
    const tWWWServerType1 &server = m_job.Server;
    if (!server.PasswordUnreadable)
        return true;
    const QString why = server.PasswordProblem.isEmpty() ? LoadStr(TextPasswordLocked) : server.PasswordProblem;
    setFailure(Failure::Password, LoadStr(TextPasswordOutcome).arg(server.Name));
    ShowMessage(LoadStr(TextPasswordUnreadable).arg(server.Name, why));
    return false;
}

bool UploadEngine::ConnectToServer()
{
    const tWWWServerType1 &server = m_job.Server;
    m_session->clearError();
    ShowStatus(TextConnecting, server.Address);
    m_session->connectToHost(server.Address, server.UserName, server.Password);
    if (m_session->error() > 0 || cancelled()) {
        if (!cancelled()) {
            // A refused login gets the login message; a server the session
            // would not trust, or one that speaks another protocol, its own.
            const int error = m_session->error();
            const QString text = m_session->errorText();
            m_refused = m_session->refusedIdentity();
            setFailure(error == UntrustedServer ? Failure::Trust : Failure::Login, text.section(u'\n', 0, 0));
            ShowMessage(ExplainsItself(error) ? text : LoadStr(TextNoLogin));
        }
        m_session->clearError();
        return false;
    }
    ShowStatus(TextConnecting, server.Address);
    if (!server.Directory.isEmpty() && !cancelled()) {
        if (!server.FlatDir) {
            // It usually exists already: its error is no error.
            m_session->makeDirectory(server.Directory);
            m_session->clearError();
        }
        m_session->changeDirectory(server.Directory);
    }
    if (m_session->error() > 0 && !cancelled()) {
        setFailure(Failure::Directory, m_session->errorText());
        ShowMessage(LoadStr(TextNoDirectory) + CRLF + LoadStr(TextCheckDirectory));
        m_session->cancel();
        return false;
    }
    return !cancelled();
}

bool UploadEngine::SendFiles()
{
    const tWWWServerType1 &server = m_job.Server;
    const QString pageFile = m_job.PageFile;
    const QString pageName = QFileInfo(pageFile).fileName();

    // Work out every file first: what is sent, under which name, how big.
    QList<FileResult> planned;
    FolderCaseCache folders;
    for (const UploadFile &file : m_job.Resources)
        planned << ResolveFile(m_job.HTMLFolder, file, server.FlatDir, folders);
    m_filesTotal = int(planned.size()) + 1;
    m_filesDone = 0;
    m_bytesDone = 0;
    m_bytesTotal = QFileInfo(pageFile).size();
    for (const FileResult &file : planned)
        if (file.Result == Outcome::Sent)
            m_bytesTotal += QFileInfo(file.LocalFile).size();
    reportProgress(0, true);
    ShowStatus(TextUploading);

    // The page as it goes to the server. Its own file is left as it is: the
    // copies are made afresh for each upload, so nothing is added twice.
    QString fileToSend = pageFile;
    QTemporaryDir sendCopyFolder;
    const bool geoCities = m_job.Preset.Name.toLower() == QLatin1String("geocities");
    if (server.FlatDir || geoCities) {
        QFile page(pageFile);
        QByteArray text;
        bool ok = page.open(QIODevice::ReadOnly);
        if (ok)
            text = page.readAll();
        if (server.FlatDir)
            text = FlattenPageLinks(text);
        if (geoCities)
            text = AddGeoCitiesFooter(text);
        if (server.FlatDir)
            fileToSend = JoinPath(QFileInfo(pageFile).absolutePath(),
                                  StripExtension(pageName) + QStringLiteral(".nodir.html"));
        else
            fileToSend = JoinPath(sendCopyFolder.path(), pageName);
        if (!ok || !WriteFileAtomically(fileToSend, text)) {
            ShowMessage(LoadStr(TextUploadError));
            setFailure(Failure::Transfer, LoadStr(TextCopyUnwritable).arg(fileToSend));
            return false;
        }
    }
    if (!server.FlatDir) {
        // These usually exist already: their errors are no errors.
        m_session->makeDirectory(QStringLiteral("graphics"));
        m_session->makeDirectory(QStringLiteral("backgrnd"));
        m_session->clearError();
    }

    bool result = false;
    FileResult page;
    page.LocalFile = fileToSend;
    page.RemoteName = withoutBlanks(pageName);
    m_session->sendFile(fileToSend, page.RemoteName, SetTransferType(fileToSend));
    m_filesDone = 1;
    m_bytesDone += QFileInfo(pageFile).size();
    reportProgress(0, true);
    if (m_session->error() != 0) {
        page.Result = Outcome::Failed;
        page.Detail = cancelled() ? LoadStr(TextFileCancelled) : m_session->errorText();
        record(page);
        setFailure(Failure::Transfer);
        ShowMessage(LoadStr(TextUploadError));
    } else {
        record(page);
        // One file that cannot be sent stops nothing, but the upload then
        // counts as failed: a later file that goes through does not hide it.
        bool anyFailed = false;
        for (FileResult file : planned) {
            if (cancelled())
                break;
            if (file.Result == Outcome::Sent) {
                m_session->clearError();
                m_session->sendFile(file.LocalFile, file.RemoteName, SetTransferType(file.LocalFile));
                if (m_session->error() != 0) {
                    file.Result = Outcome::Failed;
                    file.Detail = cancelled() ? LoadStr(TextFileCancelled) : m_session->errorText();
                    anyFailed = true;
                }
                m_bytesDone += QFileInfo(file.LocalFile).size();
            } else {
                anyFailed = true;
            }
            ++m_filesDone;
            reportProgress(0, true);
            record(file);
        }
        result = !anyFailed;
        if (!result)
            setFailure(Failure::Transfer);
    }
    ShowStatus(TextDisconnecting);
    const bool wasConnected = m_session->isConnected();
    m_session->disconnect();
    if (wasConnected)
        ShowStatus(TextDisconnected);
    // Said only of an upload that worked: after a failure it would read as
    // success.
    if (result)
        ShowStatus(TextCompleted);
    return result;
}

}  // namespace velmora
