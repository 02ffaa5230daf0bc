/*
 * Maps each remote path onto a local folder given by a file address, keeping every path at or
 * below that folder, and carries out the session's operations with the file system. connectToHost
 * sets the root and current directory, and each later operation checks first that it succeeded and
 * that cancel() has not been called. sendFile writes into a randomly named sibling file and
 * renames it over the target. Each rename marks the session unsynced, and disconnect() then syncs
 * the file system once. Failures are stored by fail() and stay until clearError().
 */
#include "publish/foldersession.h"

#include "base/stringtable.h"
#include "publish/serveraddress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace velmora {

namespace {

// Numbers passed to LoadStr for the user's messages; TextFileNotWritten is always given two
// arguments, the path and the system's reason.
enum Text {
    TextCancelled = 9300,
    TextBadName = 9309,
    TextUnreadable = 9310,
    TextNotConnected = 9312,
    TextBadFolder = 9601,
    TextFolderMissing = 9630,
    TextFolderNotMade = 9631,
    TextFileNotWritten = 9632,
    TextTooLarge = 10102,
};

// The first four match CurlFtpSession's own numbers; all of them lie below SessionError's range,
// so ExplainsItself is false for them, unlike FolderProblem.
enum LocalError { NotConnected = 1001, BadAddress, BadRemoteName, LocalFileUnreadable, Cancelled };

// Reading in pieces lets cancel() stop a send between pieces and calls the progress handler per
// piece: a 1 MiB file gives four calls.
constexpr qint64 ChunkBytes = 256 * 1024;

// A new file beside `target`, with a name of its own that no upload uses,
// and the permissions a new file gets.
bool openBeside(const QString &target, QFile &out)
{
    // For a target "/m/site/index.html" the name is "/m/site/.index.html.", then a random number
    // in base 36, then PartialFileSuffix.
    const QFileInfo info(target);
    for (int attempt = 0; attempt < 8; ++attempt) {
        out.setFileName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + u'.'
                        + QString::number(QRandomGenerator::global()->generate(), 36)
                        + QString::fromLatin1(PartialFileSuffix));
        if (out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        // NewOnly makes the open fail when the name exists; only such a clash leads to another
        // name, and any other failure ends the search at once.
        if (out.error() != QFile::OpenError || !QFileInfo::exists(out.fileName()))
            return false;
    }
    return false;
}

}  // namespace

// The options are not used: local file operations have no timeouts.
FolderSession::FolderSession(const FtpOptions &) { }

void FolderSession::clearError()
{
    m_error = 0;
    m_errorText.clear();
}

bool FolderSession::fail(int code, const QString &text)
{
    m_error = code;
    m_errorText = text;
    return false;
}

bool FolderSession::failUnlessConnected()
{
    // Cancellation is checked before the connection, so a cancelled session reports Cancelled even
    // when it is not connected.
    if (m_cancelled)
        return fail(Cancelled, LoadStr(TextCancelled));
    if (!m_connected)
        return fail(NotConnected, LoadStr(TextNotConnected));
    return true;
}

bool FolderSession::connectToHost(const QString &address, const QString &, const QString &)
{
    // Cleared first, so a failed connect leaves the session disconnected rather than on the old
    // folder.
    m_connected = false;
    if (m_cancelled)
        return fail(Cancelled, LoadStr(TextCancelled));
    ServerAddress parsed;
    QString problem;
    if (!ParseServerAddress(address, parsed, &problem))
        return fail(BadAddress, problem);
    if (parsed.Protocol != ServerProtocol::Folder)
        return fail(BadAddress, LoadStr(TextBadFolder).arg(address.trimmed()));
    // The folder is only checked here, never created.
    if (!QFileInfo(parsed.Folder).isDir())
        return fail(FolderProblem, LoadStr(TextFolderMissing).arg(parsed.Folder));
    m_root = parsed.Folder;
    m_current = m_root;
    m_connected = true;
    return true;
}

QString FolderSession::resolve(const QString &path) const
{
    // cleanPath folds away "..", so the prefix test is made on the result. With root
    // "/media/stick", "../x" gives "/media/x" and is refused. The trailing "/" in the prefix keeps
    // "/media/stick2" out, and a root of "/" is the one prefix used as it stands.
    QString relative = path;
    relative.replace(u'\\', u'/');
    const QString base = relative.startsWith(u'/') ? m_root : m_current;
    const QString full = QDir::cleanPath(base + u'/' + relative);
    if (full != m_root && !full.startsWith(m_root == QLatin1String("/") ? m_root : m_root + u'/'))
        return {};
    return full;
}

bool FolderSession::makeDirectory(const QString &path)
{
    if (!failUnlessConnected())
        return false;
    const QString folder = resolve(path);
    // An empty path would resolve to the current directory itself, so it is refused as a name.
    if (path.isEmpty() || folder.isEmpty())
        return fail(BadRemoteName, LoadStr(TextBadName).arg(path));
    // The isDir check confirms that a directory stands at that path once mkpath returns.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return fail(FolderProblem, LoadStr(TextFolderNotMade).arg(folder));
    return true;
}

bool FolderSession::changeDirectory(const QString &path)
{
    if (!failUnlessConnected())
        return false;
    const QString folder = resolve(path);
    if (folder.isEmpty())
        return fail(BadRemoteName, LoadStr(TextBadName).arg(path));
    if (!QFileInfo(folder).isDir())
        return fail(FolderProblem, LoadStr(TextFolderMissing).arg(folder));
    m_current = folder;
    return true;
}

bool FolderSession::sendFile(const QString &localFile, const QString &remoteName, bool)
{
    if (!failUnlessConnected())
        return false;
    const QString target = resolveFile(remoteName);
    // resolveFile has already set the error.
    if (target.isEmpty())
        return false;
    if (QFileInfo(target).isDir())
        return fail(BadRemoteName, LoadStr(TextBadName).arg(remoteName));
    QFile in(localFile);
    if (!in.open(QIODevice::ReadOnly))
        return fail(LocalFileUnreadable, LoadStr(TextUnreadable).arg(localFile));

    // Written beside the target and put in its place only when whole. The
    // disk is synced once for the whole upload, when the session ends.
    QFile out;
    if (!openBeside(target, out))
        return fail(FolderProblem, LoadStr(TextFileNotWritten).arg(target, out.errorString()));
    // Each failure after the partial file exists removes it, so no file with PartialFileSuffix
    // stays behind from a failure noticed here.
    const auto giveUp = [&](int code, const QString &text) {
        out.remove();
        return fail(code, text);
    };
    const qint64 total = in.size();
    qint64 done = 0;
    while (!in.atEnd()) {
        if (m_cancelled)
            return giveUp(Cancelled, LoadStr(TextCancelled));
        const QByteArray chunk = in.read(ChunkBytes);
        // An empty read counts as a failure only when QFile reports an error.
        if (chunk.isEmpty() && in.error() != QFile::NoError)
            return giveUp(LocalFileUnreadable, LoadStr(TextUnreadable).arg(localFile));
        if (out.write(chunk) != chunk.size())
            return giveUp(FolderProblem, LoadStr(TextFileNotWritten).arg(target, out.errorString()));
        done += chunk.size();
        if (m_progress)
            m_progress(done, total);
    }
    // A file that is replaced keeps its permissions.
    if (!out.flush() || (QFileInfo::exists(target) && !out.setPermissions(QFileInfo(target).permissions())))
        return giveUp(FolderProblem, LoadStr(TextFileNotWritten).arg(target, out.errorString()));
    out.close();
    // On POSIX, rename replaces an existing target in one step, so a reader sees either the old
    // file or the new one whole.
    if (::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return giveUp(FolderProblem, LoadStr(TextFileNotWritten).arg(target, qt_error_string(errno)));
    m_unsynced = true;
    return true;
}

void FolderSession::disconnect()
{
    // Every file went into place whole as it was sent; one sync of the disk
    // makes them all stay there, which is quicker than a sync per file.
    if (m_unsynced) {
        m_unsynced = false;
        // Cleared before syncing, so a failed sync is reported once and not tried again. syncfs
        // flushes the whole file system that holds the root.
        const int folder = ::open(QFile::encodeName(m_root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool synced = folder >= 0 && ::syncfs(folder) == 0;
        if (!synced)
            fail(FolderProblem, LoadStr(TextFileNotWritten).arg(m_root, qt_error_string(errno)));
        if (folder >= 0)
            ::close(folder);
    }
    // The session is disconnected even when the sync failed; the failure stays in error().
    m_connected = false;
}

QString FolderSession::resolveFile(const QString &remoteName)
{
    QString name = remoteName;
    name.replace(u'\\', u'/');
    const QString target = resolve(name);
    // Stricter than resolve: any ".." component is refused, even when "a/../b" would stay inside
    // the folder.
    if (name.isEmpty() || name.split(u'/').contains(QStringLiteral("..")) || target.isEmpty()) {
        fail(BadRemoteName, LoadStr(TextBadName).arg(remoteName));
        return {};
    }
    return target;
}

bool FolderSession::renameFile(const QString &from, const QString &to)
{
    if (!failUnlessConnected())
        return false;
    const QString source = resolveFile(from);
    // `to` is resolved only when `from` was usable, so the error names the first bad name.
    const QString target = source.isEmpty() ? QString() : resolveFile(to);
    if (target.isEmpty())
        return false;
    if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0)
        return fail(FolderProblem, LoadStr(TextFileNotWritten).arg(target, qt_error_string(errno)));
    m_unsynced = true;
    return true;
}

bool FolderSession::removeFile(const QString &remoteName)
{
    if (!failUnlessConnected())
        return false;
    const QString target = resolveFile(remoteName);
    if (target.isEmpty())
        return false;
    if (::unlink(QFile::encodeName(target).constData()) != 0)
        return fail(FolderProblem, LoadStr(TextFileNotWritten).arg(target, qt_error_string(errno)));
    return true;
}

bool FolderSession::listDirectory(const QString &path, QList<RemoteEntry> &entries)
{
    entries.clear();
    if (!failUnlessConnected())
        return false;
    const QString folder = path.isEmpty() ? m_current : resolve(path);
    if (folder.isEmpty())
        return fail(BadRemoteName, LoadStr(TextBadName).arg(path));
    if (!QFileInfo(folder).isDir())
        return fail(FolderProblem, LoadStr(TextFolderMissing).arg(folder));
    const QFileInfoList found
        = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : found)
        entries << RemoteEntry{info.fileName(), info.isFile() ? info.size() : -1, info.isDir(), {}};
    return true;
}

bool FolderSession::receiveFile(const QString &remoteName, QByteArray &data, qint64 maxBytes)
{
    data.clear();
    if (!failUnlessConnected())
        return false;
    const QString source = resolveFile(remoteName);
    if (source.isEmpty())
        return false;
    QFile file(source);
    if (!QFileInfo(source).isFile() || !file.open(QIODevice::ReadOnly))
        return fail(FolderProblem, LoadStr(TextUnreadable).arg(source));
    // The size is checked before anything is read; with maxBytes 0 only an empty file is accepted.
    if (file.size() > maxBytes)
        return fail(FolderProblem, LoadStr(TextTooLarge).arg(source));
    data = file.readAll();
    return true;
}

}  // namespace velmora
