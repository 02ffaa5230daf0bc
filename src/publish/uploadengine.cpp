#include "publish/uploadengine.h"

#include "base/atomicfile.h"
#include "base/filecase.h"
#include "base/pathhelpers.h"
#include "base/picturemetadata.h"
#include "base/settingsstore.h"
#include "base/stringhelpers.h"
#include "base/stringtable.h"
#include "publish/gitpagessession.h"
#include "publish/isppresets.h"
#include "publish/knownhosts.h"
#include "publish/publishmanifest.h"
#include "publish/serveraddress.h"
#include "publish/sessionfactory.h"

#include <algorithm>
#include <optional>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>

namespace velmora {

namespace {

// String table numbers of the upload's texts.
enum Text {
    TextCancelled = 203,
    TextConnecting = 204,
    TextUploading = 207,
    TextUploadError = 208,
    TextDisconnecting = 209,
    TextDisconnected = 210,
    TextCompleted = 211,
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
    TextFolderNotMade = 10603,
    TextSending = 10607,
    TextBytes = 10608,
    TextKilobytes = 10609,
    TextMegabytes = 10610,
    TextPageHeldBack = 10507,
    TextSucceededSomeUnchanged = 10509,
    TextLooking = 10510,
};

// How long the session that removes a half-sent file after a cancel waits.
constexpr int CleanUpSeconds = 5;

const QByteArray GeoCitiesFooter
    = "<hr><center><b>This page hosted by<a href=\"/\"><img src=\"/pictures/gc_icon.gif\" "
      "border=0 align=middle></a>"
      "Get your own <a href=\"/\">Free Home Page</a></b></center>"
      "\r\n";

// Progress reaches the caller's thread at most this often during a file.
constexpr qint64 ProgressIntervalMs = 100;
constexpr qint64 Kilobyte = 1000;
constexpr qint64 Megabyte = 1000 * Kilobyte;

// The lines of a session's error text below its first, which names the
// cause: the server's reply.
QString detailLines(const QString &errorText)
{
    const qsizetype end = errorText.indexOf(u'\n');
    return end < 0 ? QString() : errorText.mid(end + 1);
}

// A file's reason among others in one line.
QString oneLine(QString text)
{
    return text.replace(u'\n', u' ');
}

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
    if (options.endpoint.isEmpty())
        options.endpoint = job.Server.Endpoint;
    if (options.region.isEmpty())
        options.region = job.Server.Region;
    ServerAddress address;
    if (!ParseServerAddress(job.Server.Address, address) || address.Protocol != ServerProtocol::GitPages)
        return options;
    if (options.branch.isEmpty())
        options.branch = job.Server.Branch;
    if (options.cloneFolder.isEmpty())
        options.cloneFolder = GitCloneFolder(job.Server.Name);
    if (options.publishedName.isEmpty())
        options.publishedName = PublishedPageName(job.PageFile);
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
                              || file.Result == UploadEngine::Outcome::Failed
                              || file.Result == UploadEngine::Outcome::Unchanged;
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

QString SendingText(const QString &name, qint64 sent, qint64 total)
{
    // Both figures in the unit of the whole: "1.2 of 2.6 MB".
    const auto figure = [total](qint64 bytes) {
        if (total >= Megabyte)
            return QString::number(double(bytes) / Megabyte, 'f', 1);
        if (total >= Kilobyte)
            return QString::number((bytes + Kilobyte / 2) / Kilobyte);
        return QString::number(bytes);
    };
    const int unit = total >= Megabyte ? TextMegabytes : total >= Kilobyte ? TextKilobytes : TextBytes;
    return LoadStr(TextSending)
        .arg(name, figure(qBound<qint64>(0, sent, total)), LoadStr(unit).arg(figure(total)));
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
    : UploadEngine(
        job,
        [address = job.Server.Address](const FtpOptions &options) { return MakeSession(address, options); },
        parent)
{ }

UploadEngine::UploadEngine(const UploadJob &job, const FtpSessionFactory &makeSession, QObject *parent)
    : QObject(parent), m_job(job), m_makeSession(makeSession), m_session(makeSession(sessionOptions(job)))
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
    const auto unchanged = std::count_if(m_results.cbegin(), m_results.cend(), [](const FileResult &file) {
        return file.Result == Outcome::Unchanged;
    });
    if (failure == Failure::None && unchanged > 0)
        return m_succeeded ? LoadStr(TextSucceededSomeUnchanged).arg(sent).arg(m_filesTotal).arg(unchanged)
                           : QString();
    if (failure == Failure::None)
        return m_succeeded ? LoadStr(TextSucceeded).arg(sent).arg(m_filesTotal) : QString();
    if (failure == Failure::Cancelled)
        return LoadStr(TextFailed).arg(LoadStr(TextCancelled));
    if (failure != Failure::Transfer || !m_failureReason.isEmpty())
        return LoadStr(TextFailed).arg(m_failureReason);

    QStringList notSent;
    for (const FileResult &file : m_results)
        if (file.Result != Outcome::Sent && file.Result != Outcome::Unchanged)
            notSent << QStringLiteral("%1 (%2)").arg(reportedName(file), file.Detail);
    QString why
        = LoadStr(TextFilesNotSent)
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
    // Only while a file goes: a forced report comes at a file's end.
    if (!force && !cancelled())
        emit fileProgress(m_currentFile, qMin(currentFileBytes, m_currentFileSize), m_currentFileSize);
}

void UploadEngine::beginFile(const QString &name, const QString &localFile)
{
    m_currentFile = name;
    m_currentFileSize = QFileInfo(localFile).size();
    reportProgress(0, true);
    if (!cancelled())
        emit fileProgress(m_currentFile, 0, m_currentFileSize);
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
    RemoveTemporaryAfterwards();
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
    const QString why
        = server.PasswordProblem.isEmpty() ? LoadStr(TextPasswordLocked) : server.PasswordProblem;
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
            // The session's words name the cause (a server not there, one
            // that turned us away, a refused login, a key not trusted...)
            // with the server's reply or the key's fingerprint below.
            const int error = m_session->error();
            const QString text = m_session->errorText();
            m_refused = m_session->refusedIdentity();
            setFailure(error == UntrustedServer ? Failure::Trust : Failure::Login, text.section(u'\n', 0, 0));
            ShowMessage(text);
        }
        m_session->clearError();
        return false;
    }
    ShowStatus(TextConnecting, server.Address);
    QString madeError;  // why the folder could not be made, when it could not
    if (!server.Directory.isEmpty() && !cancelled()) {
        // It usually exists already: its error alone is no error. A dry run
        // makes nothing.
        if (!server.FlatDir && !m_job.DryRun)
            madeError = MakeEveryLevel(server.Directory);
        m_session->changeDirectory(server.Directory);
        if (m_job.DryRun && m_session->error() > 0 && !cancelled() && !server.FlatDir) {
            m_directoryMissing = true;
            m_session->clearError();
        }
    }
    if (m_session->error() > 0 && !cancelled()) {
        QString text = m_session->errorText();
        if (ExplainsItself(m_session->error())) {
            // Its own words say it all (a folder on a stick not plugged in).
        } else if (m_session->isConnected()) {
            // The server said no: to making the folder, when it was not made.
            const QString reply = detailLines(madeError.isEmpty() ? text : madeError);
            text = LoadStr(TextFolderNotMade).arg(server.Directory)
                   + (reply.isEmpty() ? QString() : u'\n' + reply);
        } else if (!madeError.isEmpty()) {
            text = madeError;  // the connection went while the folder was made
        }
        setFailure(Failure::Directory, text.section(u'\n', 0, 0));
        ShowMessage(text);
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
    FolderCaseCache localFolders;  // this computer's, each listed once
    for (const UploadFile &file : m_job.Resources)
        planned << ResolveFile(m_job.HTMLFolder, file, server.FlatDir, localFolders);
    m_filesTotal = int(planned.size()) + 1;
    m_filesDone = 0;
    m_bytesDone = 0;
    m_bytesTotal = 0;
    reportProgress(0, true);

    // The page as it goes to the server. Its own file is left as it is: the
    // copies are made afresh for each upload, so nothing is added twice.
    QString fileToSend = pageFile;
    // Made only for the copy that needs one; it goes with this function,
    // however the upload ends.
    std::optional<QTemporaryDir> sendCopyFolder;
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
            fileToSend = JoinPath(sendCopyFolder.emplace().path(), pageName);
        if (!ok || !WriteFileAtomically(fileToSend, text)) {
            ShowMessage(LoadStr(TextUploadError));
            setFailure(Failure::Transfer, LoadStr(TextCopyUnwritable).arg(fileToSend));
            return false;
        }
    }

    // The pictures go first and the page last: until the page is replaced,
    // the old one stays in place with everything it shows.
    FileResult page;
    page.LocalFile = fileToSend;
    page.RemoteName = withoutBlanks(pageName);
    QList<FileResult> order = planned;
    order << page;

    // What each file is sent from: a JPEG that carries personal metadata
    // goes as a copy without it (the file here stays as it is).
    QStringList sources;
    for (qsizetype i = 0; i < order.size(); ++i) {
        const FileResult &file = order.at(i);
        sources << file.LocalFile;
        if (file.Result != Outcome::Sent || !m_job.RemovePersonalData || i == order.size() - 1)
            continue;
        QFile picture(file.LocalFile);
        if (!picture.open(QIODevice::ReadOnly) || !picture.peek(3).startsWith("\xff\xd8\xff"))
            continue;
        const QByteArray original = picture.readAll();
        const QByteArray cleaned = JpegWithoutPersonalData(original);
        if (cleaned.isEmpty() || cleaned == original)
            continue;
        const QString copy
            = JoinPath(sendCopyFolder ? sendCopyFolder->path() : sendCopyFolder.emplace().path(),
                       QStringLiteral("picture%1.jpg").arg(i));
        if (!WriteFileAtomically(copy, cleaned)) {
            ShowMessage(LoadStr(TextUploadError));
            setFailure(Failure::Transfer, LoadStr(TextCopyUnwritable).arg(copy));
            return false;
        }
        sources.last() = copy;
    }

    ShowStatus(TextLooking);
    const ServerSurvey survey = SurveyServer(order);
    QList<SendReason> reasons;
    QList<LocalFile> locals;
    for (qsizetype i = 0; i < order.size(); ++i) {
        const FileResult &file = order.at(i);
        LocalFile local{file.RemoteName, -1, {}, {}};
        if (file.Result == Outcome::Sent) {
            local.size = QFileInfo(sources.at(i)).size();
            local.sha256 = FileSha256(sources.at(i));
            if (survey.listedMd5.contains(file.RemoteName))
                local.md5 = FileMd5(sources.at(i));
        }
        locals << local;
        reasons << DecideSend(local, survey.manifest, survey.listed.value(file.RemoteName, NotListed),
                              m_job.SendEveryFile, survey.listedMd5.value(file.RemoteName));
        if (file.Result == Outcome::Sent && WillSend(reasons.last()))
            m_bytesTotal += local.size;
    }
    if (m_job.DryRun) {
        for (qsizetype i = 0; i < order.size(); ++i) {
            const FileResult &file = order.at(i);
            const bool sendable = file.Result == Outcome::Sent;
            emit filePlanned(reportedName(file), sendable && WillSend(reasons.at(i)),
                             sendable ? SendReasonText(reasons.at(i)) : file.Detail);
        }
        return true;
    }
    ShowStatus(TextUploading);
    reportProgress(0, true);

    // Files about to be replaced leave the manifest first: should the upload
    // stop once one of them is in place, the manifest must not vouch for
    // what was there before.
    PublishManifest manifest = survey.manifest;
    bool forgotten = false;
    for (qsizetype i = 0; i < order.size(); ++i)
        if (WillSend(reasons.at(i)) && order.at(i).Result == Outcome::Sent)
            forgotten = manifest.remove(order.at(i).RemoteName) > 0 || forgotten;
    if (forgotten && !cancelled())
        WriteManifest(manifest, {});

    QSet<QString> folders = survey.folders;  // on the server
    // The site's layout is there even before a page uses all of it.
    if (!server.FlatDir) {
        MakeFolder(QStringLiteral("graphics"), folders);
        MakeFolder(QStringLiteral("backgrnd"), folders);
    }
    // One file that cannot be sent stops nothing, but the upload then
    // counts as failed: a later file that goes through does not hide it.
    // The page alone waits for its pictures: it is not sent when one of
    // them did not arrive.
    QStringList textFilesSent;
    bool anyFailed = false;
    bool pictureFailed = false;
    bool anyTransferFailed = false;
    bool anyPutInPlace = false;
    for (qsizetype i = 0; i < order.size() && !cancelled(); ++i) {
        FileResult file = order.at(i);
        const bool isPage = i == order.size() - 1;
        if (file.Result != Outcome::Sent) {
            anyFailed = true;
        } else if (isPage && pictureFailed) {
            file.Result = Outcome::Failed;
            file.Detail = LoadStr(TextPageHeldBack);
            anyFailed = true;
        } else if (!WillSend(reasons.at(i))) {
            file.Result = Outcome::Unchanged;
            file.Detail = SendReasonText(reasons.at(i));
        } else {
            MakeFolder(file.RemoteName.section(u'/', 0, -2), folders);
            const bool binary = SetTransferType(file.LocalFile);
            beginFile(file.RemoteName, sources.at(i));
            QString why;
            if (PutInPlace(sources.at(i), file.RemoteName, binary, why)) {
                anyPutInPlace = true;
                manifest.insert(file.RemoteName, {locals.at(i).size, locals.at(i).sha256, -1});
                if (!binary)
                    textFilesSent << file.RemoteName;
            } else {
                file.Result = Outcome::Failed;
                file.Detail = cancelled() ? LoadStr(TextFileCancelled) : oneLine(why);
                // The first file that did not arrive says why; the page
                // held back for it then needs no words of its own.
                if (!anyTransferFailed && !cancelled())
                    ShowMessage(why.isEmpty() ? LoadStr(TextUploadError) : why);
                anyFailed = true;
                anyTransferFailed = true;
                pictureFailed = pictureFailed || !isPage;
            }
            m_bytesDone += locals.at(i).size;
        }
        ++m_filesDone;
        reportProgress(0, true);
        record(file);
    }
    if (anyPutInPlace && !cancelled())
        WriteManifest(manifest, textFilesSent);
    // A session that gathered the files sends them now (a Git push).
    QString finishError;
    if (!cancelled() && !m_session->finishUpload() && !cancelled()) {
        finishError = m_session->errorText();
        ShowMessage(finishError);
        anyFailed = true;
    }
    m_session->clearError();

    const bool result = !anyFailed && !cancelled();
    if (!result)
        setFailure(Failure::Transfer, finishError.section(u'\n', 0, 0));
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

QString UploadEngine::MakeEveryLevel(const QString &path)
{
    // A server makes one level at a time. Levels that are there already
    // answer with an error that is no error; a level that could really not
    // be made shows when it is entered or written to, and then the last
    // refusal returned here says why.
    QString refusal;
    QString level = path.startsWith(u'/') ? QStringLiteral("/") : QString();
    for (const QString &piece : QString(path).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts)) {
        if (cancelled())
            return refusal;
        if (!level.isEmpty() && !level.endsWith(u'/'))
            level += u'/';
        level += piece;
        if (!m_session->makeDirectory(level) || m_session->error() != 0)
            refusal = m_session->errorText();
        m_session->clearError();
    }
    return refusal;
}

void UploadEngine::MakeFolder(const QString &folder, QSet<QString> &folders)
{
    if (folder.isEmpty() || folders.contains(folder))
        return;
    MakeEveryLevel(folder);
    folders.insert(folder);
}

UploadEngine::ServerSurvey UploadEngine::SurveyServer(const QList<FileResult> &files)
{
    ServerSurvey survey;
    if (m_directoryMissing)
        return survey;  // a dry run to a directory not made yet: nothing is there
    QByteArray manifest;
    if (m_session->receiveFile(QString::fromLatin1(ManifestName), manifest, ManifestLimit))
        survey.manifest = ParseManifest(manifest);
    m_session->clearError();

    QStringList folders{QString()};
    for (const FileResult &file : files) {
        const QString folder = file.RemoteName.section(u'/', 0, -2);
        if (file.Result == Outcome::Sent && !folders.contains(folder))
            folders << folder;
    }
    for (const QString &folder : std::as_const(folders)) {
        QList<RemoteEntry> entries;
        if (cancelled() || !m_session->listDirectory(folder, entries)) {
            m_session->clearError();
            continue;
        }
        survey.folders.insert(folder);
        const QString prefix = folder.isEmpty() ? QString() : folder + u'/';
        for (const RemoteEntry &entry : std::as_const(entries)) {
            if (entry.isDirectory)
                continue;
            // What an upload that was stopped half-way left behind.
            if (IsUploadTemporaryName(entry.name) && !m_job.DryRun) {
                m_session->removeFile(prefix + entry.name);
                m_session->clearError();
                continue;
            }
            survey.listed.insert(prefix + entry.name, entry.size);
            if (!entry.md5.isEmpty())
                survey.listedMd5.insert(prefix + entry.name, entry.md5);
        }
    }
    return survey;
}

bool UploadEngine::PutInPlace(const QString &localFile, const QString &remoteName, bool binary, QString &why)
{
    if (m_session->writesWholeFiles()) {
        m_session->clearError();
        if (m_session->sendFile(localFile, remoteName, binary) && m_session->error() == 0)
            return true;
        why = m_session->errorText();
        return false;
    }
    const QString temporary = UploadTemporaryName(remoteName);
    // Over a connection that is gone nothing arrives: the file on its way
    // when it went is the one to remove.
    if (m_session->isConnected())
        m_pendingTemporary = temporary;
    m_session->clearError();
    if (!m_session->sendFile(localFile, temporary, binary) || m_session->error() != 0) {
        why = m_session->errorText();
        RemoveTemporary();
        return false;
    }
    if (!m_session->renameFile(temporary, remoteName) || m_session->error() != 0) {
        why = m_session->errorText();
        if (cancelled() || !m_session->isConnected())
            return false;
        // Some servers will not rename over an existing file: it is
        // removed first, and the rename tried once more.
        m_session->clearError();
        m_session->removeFile(remoteName);
        m_session->clearError();
        if (!m_session->renameFile(temporary, remoteName) || m_session->error() != 0) {
            RemoveTemporary();
            return false;
        }
    }
    m_pendingTemporary.clear();
    return true;
}

void UploadEngine::RemoveTemporary()
{
    if (m_pendingTemporary.isEmpty() || cancelled() || !m_session->isConnected())
        return;  // left to the session made for it at the end
    m_session->clearError();
    if (m_session->removeFile(m_pendingTemporary) && m_session->error() == 0)
        m_pendingTemporary.clear();
    m_session->clearError();
}

void UploadEngine::RemoveTemporaryAfterwards()
{
    // The upload's own session was cancelled or lost its connection with a
    // file on its way: a short session of its own removes what arrived of
    // it. A server that cannot be reached now gets it removed by the next
    // upload, which removes every such leftover it sees.
    if (m_pendingTemporary.isEmpty())
        return;
    FtpOptions options = sessionOptions(m_job);
    options.connectTimeoutSeconds = std::min(options.connectTimeoutSeconds, CleanUpSeconds);
    options.responseTimeoutSeconds = std::min(options.responseTimeoutSeconds, CleanUpSeconds);
    options.stallSeconds = std::min(options.stallSeconds, CleanUpSeconds);
    const std::unique_ptr<FtpSession> session = m_makeSession(options);
    const tWWWServerType1 &server = m_job.Server;
    if (session->connectToHost(server.Address, server.UserName, server.Password)
        && (server.Directory.isEmpty() || session->changeDirectory(server.Directory)))
        session->removeFile(m_pendingTemporary);
    session->disconnect();
    m_pendingTemporary.clear();
}

void UploadEngine::WriteManifest(PublishManifest manifest, const QStringList &textFilesSent)
{
    // Text files may be stored with other line ends than they were sent
    // with: the size the server lists now is the one a later upload meets.
    QHash<QString, QList<RemoteEntry>> listings;
    for (const QString &name : textFilesSent) {
        const QString folder = name.section(u'/', 0, -2);
        if (!listings.contains(folder)) {
            QList<RemoteEntry> entries;
            m_session->listDirectory(folder, entries);
            m_session->clearError();
            listings.insert(folder, entries);
        }
        const QString fileName = name.section(u'/', -1);
        for (const RemoteEntry &entry : listings.value(folder))
            if (entry.name == fileName)
                manifest[name].remoteSize = entry.size;
    }
    // Bookkeeping only: should it fail, the next upload sends more than it
    // needs to, which is no reason to call this one failed.
    QTemporaryFile file;
    QString why;
    if (file.open() && file.write(ManifestJson(manifest)) >= 0 && file.flush())
        PutInPlace(file.fileName(), QString::fromLatin1(ManifestName), true, why);
    m_session->clearError();
}

QString UploadTemporaryName(const QString &remoteName)
{
    return remoteName + QString::fromLatin1(PartialFileSuffix);
}

bool IsUploadTemporaryName(const QString &name)
{
    // The folder session's own file on its way carries the mark inside
    // its name.
    return name.contains(QString::fromLatin1(PartialFileSuffix));
}

}  // namespace velmora
