/*
 * Packs entries into a zip archive on any QIODevice and reads one back from a file, checking every
 * entry before any is handed out. write streams each entry's header, then its bytes, through a
 * callback that forwards to the device. read loads the whole file, opens it with the seekable zip
 * reader and walks the entries, stopping at the first unsafe path, link, special file, repeated
 * path or oversized entry; on any refusal the list comes back empty, never partial.
 */
#include "publish/backuparchive.h"

#include "base/stringtable.h"

#include <archive.h>
#include <archive_entry.h>
#include <memory>
#include <QFile>
#include <QIODevice>
#include <QSet>

namespace velmora {

namespace {

// String table ids for LoadStr; the .arg calls below fill the texts' placeholders with paths and
// libarchive's messages.
enum Text {
    TextArchiveUnwritable = 12210,
    TextArchiveUnreadable = 12211,
    TextArchiveDamaged = 12212,
    TextEntryNotAFile = 12213,
    TextEntryPathUnsafe = 12214,
    TextEntryTwice = 12215,
    TextEntryTooLarge = 12216,
};

// An entry larger than this is not read into memory.
constexpr la_int64_t LargestEntry = la_int64_t(1) << 31;

using ArchivePointer = std::unique_ptr<archive, int (*)(archive *)>;

// Write callback: `device` is the client data given to archive_write_open, the caller's QIODevice;
// its -1 on failure reaches libarchive as an error.
la_ssize_t writeToDevice(archive *, void *device, const void *buffer, size_t size)
{
    return static_cast<QIODevice *>(device)->write(static_cast<const char *>(buffer), qint64(size));
}

QString archiveError(archive *a)
{
    const char *text = archive_error_string(a);
    return text ? QString::fromLocal8Bit(text) : QString();
}

}  // namespace

QString BackupArchive::pathProblem(const QString &path)
{
    const QString unsafe = LoadStr(TextEntryPathUnsafe).arg(path);
    // Refused outright: empty, absolute, with a backslash (a separator on Windows), or with a NUL
    // that would cut the name short in C APIs.
    if (path.isEmpty() || path.startsWith(u'/') || path.contains(u'\\') || path.contains(QChar(0)))
        return unsafe;
    // Splitting on '/' turns "a//b" and a trailing "a/" into empty parts; "pages/../../x" fails on
    // its ".." part.
    for (const QString &part : path.split(u'/')) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return unsafe;
    }
    return {};
}

bool BackupArchive::write(QIODevice &out, const QList<BackupEntry> &entries, QString *error)
{
    ArchivePointer a(archive_write_new(), archive_write_free);
    const auto fail = [&] {
        if (error)
            *error = LoadStr(TextArchiveUnwritable).arg(archiveError(a.get()));
        return false;
    };
    if (archive_write_set_format_zip(a.get()) != ARCHIVE_OK
        || archive_write_open(a.get(), &out, nullptr, writeToDevice, nullptr) != ARCHIVE_OK)
        return fail();
    // Each entry is stored as a plain file, owner read-write, with its time in whole seconds; the
    // size goes into the header before the bytes follow.
    for (const BackupEntry &entry : entries) {
        std::unique_ptr<archive_entry, void (*)(archive_entry *)> header(archive_entry_new(),
                                                                         archive_entry_free);
        archive_entry_set_pathname_utf8(header.get(), entry.Path.toUtf8().constData());
        archive_entry_set_filetype(header.get(), AE_IFREG);
        archive_entry_set_perm(header.get(), 0600);
        archive_entry_set_size(header.get(), entry.Bytes.size());
        archive_entry_set_mtime(header.get(), entry.Modified.toSecsSinceEpoch(), 0);
        if (archive_write_header(a.get(), header.get()) != ARCHIVE_OK
            || archive_write_data(a.get(), entry.Bytes.constData(), size_t(entry.Bytes.size()))
                   != la_ssize_t(entry.Bytes.size()))
            return fail();
    }
    // Closing finishes the archive, writing the zip central directory that the seekable reader
    // starts from; without it the output cannot be read back.
    if (archive_write_close(a.get()) != ARCHIVE_OK)
        return fail();
    return true;
}

bool BackupArchive::read(const QString &path, QList<BackupEntry> &entries, QString *error)
{
    entries.clear();
    const auto refuse = [&](const QString &why) {
        entries.clear();
        if (error)
            *error = why;
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(LoadStr(TextArchiveUnreadable).arg(path, file.errorString()));
    // The whole file is read first; `bytes` is declared before `a`, so it outlives the reader that
    // reads from it in place.
    const QByteArray bytes = file.readAll();
    ArchivePointer a(archive_read_new(), archive_read_free);
    // The seekable reader starts from the central directory at the end, so
    // an archive cut short is refused rather than read in part.
    archive_read_support_format_zip_seekable(a.get());
    if (archive_read_open_memory(a.get(), bytes.constData(), size_t(bytes.size())) != ARCHIVE_OK)
        return refuse(LoadStr(TextArchiveDamaged).arg(path, archiveError(a.get())));
    QSet<QString> seen;
    for (;;) {
        archive_entry *header = nullptr;
        const int next = archive_read_next_header(a.get(), &header);
        if (next == ARCHIVE_EOF)
            break;
        if (next != ARCHIVE_OK)
            return refuse(LoadStr(TextArchiveDamaged).arg(path, archiveError(a.get())));
        const char *utf8 = archive_entry_pathname_utf8(header);
        const QString name
            = utf8 ? QString::fromUtf8(utf8) : QString::fromLocal8Bit(archive_entry_pathname(header));
        const bool folder = archive_entry_filetype(header) == AE_IFDIR;
        // A folder entry is stored as "docs/"; the slash is cut so that pathProblem does not see
        // an empty last part.
        const QString entryPath = folder && name.endsWith(u'/') ? name.chopped(1) : name;
        if (const QString problem = pathProblem(entryPath); !problem.isEmpty())
            return refuse(problem);
        if (archive_entry_hardlink(header) || archive_entry_symlink(header)
            || (!folder && archive_entry_filetype(header) != AE_IFREG))
            return refuse(LoadStr(TextEntryNotAFile).arg(entryPath));
        if (seen.contains(entryPath))
            return refuse(LoadStr(TextEntryTwice).arg(entryPath));
        seen.insert(entryPath);
        if (folder)
            continue;
        // The declared size is checked first; the bytes actually read are checked again below, in
        // case the header understates them.
        if (archive_entry_size(header) > LargestEntry)
            return refuse(LoadStr(TextEntryTooLarge).arg(entryPath));
        BackupEntry entry;
        entry.Path = entryPath;
        entry.Modified = QDateTime::fromSecsSinceEpoch(archive_entry_mtime(header));
        char buffer[64 * 1024];
        for (;;) {
            const la_ssize_t n = archive_read_data(a.get(), buffer, sizeof buffer);
            if (n < 0)
                return refuse(LoadStr(TextArchiveDamaged).arg(path, archiveError(a.get())));
            if (n == 0)
                break;
            // E.g. with 2^31 − 10 bytes already held, one more 64 KiB chunk goes over and the
            // whole archive is refused.
            if (entry.Bytes.size() + n > LargestEntry)
                return refuse(LoadStr(TextEntryTooLarge).arg(entryPath));
            entry.Bytes.append(buffer, n);
        }
        entries << entry;
    }
    return true;
}

}  // namespace velmora
