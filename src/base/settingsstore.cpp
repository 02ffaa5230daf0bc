/*
 * Keeps the settings INI file behind one QSettings object, created on first use and re-read from
 * disk before reads that happen outside a hold. Each writer checks that the file is present,
 * escapes the section and value names into a group path, changes the parsed copy and then flushes;
 * the flush writes only when no batch is open. Snapshots and batches share one hold count, which
 * freezes both the parsed copy and the file's presence. Batches keep a depth of their own, so only
 * the outermost commit writes. The free functions at the end route every call to the shared store.
 */
#include "base/settingsstore.h"

#include "base/stringtable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>

namespace velmora {

namespace {

// Ids passed to LoadStr for the sentences that readProblem builds.
enum Text {
    TextCannotRead = 10151,
    TextNotAPlainFile = 10152,
    TextNotSettings = 10153,
};

// "/" and "\" separate nested groups for the INI layer, and "%" is our
// escape: all three are written as %XX inside one name.
QString escapeName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        if (c == u'%' || c == u'/' || c == u'\\')
            out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

QString unescapeName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        bool ok = false;
        if (name.at(i) == u'%' && i + 2 < name.size()) {
            const int code = name.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 2;
                continue;
            }
        }
        out += name.at(i);
    }
    return out;
}

// Nested sections become nested INI groups: {"Servers", "a/b"} gives "Servers/a%2Fb". The slash
// inside a name is escaped, so it cannot open a group of its own.
QString groupPath(const QStringList &section)
{
    QStringList parts;
    for (const QString &name : section)
        parts << escapeName(name);
    return parts.join(u'/');
}

// Group and other users lose every right to the file.
void keepPrivate(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // Only the owner's bits are kept: mode 0644 becomes 0600. A file that is already private, or
    // missing, is left alone.
    struct stat info { };
    if (::stat(name.constData(), &info) == 0 && (info.st_mode & 077) != 0)
        ::chmod(name.constData(), info.st_mode & 0700);
}

// Set by setSharedPath; while it is empty, shared() keeps the path from defaultPath().
QString sharedPath;

}  // namespace

SettingsStore::SettingsStore(const QString &filePath) : m_filePath(filePath) { }

SettingsStore::~SettingsStore() = default;

SettingsStore &SettingsStore::shared()
{
    static SettingsStore store(defaultPath());
    // A new path drops the parsed copy and resets the hold and batch depths, because both belonged
    // to the old file.
    if (!sharedPath.isEmpty() && store.m_filePath != sharedPath) {
        store.m_settings.reset();
        store.m_holdDepth = store.m_batchDepth = 0;
        store.m_filePath = sharedPath;
    }
    return store;
}

void SettingsStore::setSharedPath(const QString &filePath)
{
    sharedPath = filePath;
    // Calling shared() here applies the switch at once rather than on the next use.
    shared();
}

QString SettingsStore::defaultPath()
{
    // The environment variable overrides the per-user config location.
    const QString fromEnv = qEnvironmentVariable("VELMORA_SETTINGS");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Tarvish/Quomar Velmora.ini");
}

bool SettingsStore::exists() const
{
    return QFileInfo::exists(m_filePath);
}

QString SettingsStore::readProblem() const
{
    const QFileInfo info(m_filePath);
    if (!info.exists())
        return {};
    QString why;
    if (!info.isFile()) {
        // Checked before the file is opened: opening a pipe waits for a writer.
        why = LoadStr(TextNotAPlainFile);
    } else if (QFile file(m_filePath); !file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
    } else if (settings().status() != QSettings::NoError) {
        why = LoadStr(TextNotSettings);
    }
    // When why is empty the file reads. Otherwise the reason is put into the TextCannotRead
    // sentence together with the path.
    return why.isEmpty() ? QString() : LoadStr(TextCannotRead).arg(QDir::toNativeSeparators(m_filePath), why);
}

bool SettingsStore::createFile()
{
    if (exists())
        return true;
    // Parent folders are made first. Append mode creates an empty file readable and writable only
    // by its owner, and does not truncate a file that appeared in the meantime.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QFile file(m_filePath);
    return file.open(QIODevice::WriteOnly | QIODevice::Append,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool SettingsStore::present() const
{
    return m_holdDepth > 0 ? m_presentWhenHeld : exists();
}

void SettingsStore::hold() const
{
    // The outermost hold parses or re-reads the file once and records whether it exists; nested
    // holds only count.
    if (m_holdDepth == 0) {
        settings();
        m_presentWhenHeld = exists();
    }
    ++m_holdDepth;
}

void SettingsStore::release() const
{
    // Surplus releases are ignored, so the depth never drops below zero.
    if (m_holdDepth > 0)
        --m_holdDepth;
}

SettingsStore::Snapshot::Snapshot(const SettingsStore &store) : m_store(store)
{
    m_store.hold();
}

SettingsStore::Snapshot::~Snapshot()
{
    m_store.release();
}

QSettings &SettingsStore::settings() const
{
    // The copy is created on first use, so a store that is never read never opens its file.
    if (!m_settings)
        m_settings = std::make_unique<QSettings>(m_filePath, QSettings::IniFormat);
    else if (m_holdDepth == 0)
        m_settings->sync();  // nothing is pending here: this only re-reads a changed file
    return *m_settings;
}

bool SettingsStore::flush(QString *error)
{
    // Inside a batch the write waits for the outermost commit. With no parsed copy there is
    // nothing pending to write.
    if (m_batchDepth > 0 || !m_settings)
        return true;
    // The replacement takes over the permissions of the file it replaces.
    keepPrivate(m_filePath);
    m_settings->sync();
    // Only AccessError counts as a failed write; any other status returns true.
    if (m_settings->status() != QSettings::AccessError)
        return true;
    // The error sticks to the object; the next write starts with a fresh one.
    m_settings.reset();
    if (error)
        *error = LoadStr(9040).arg(QDir::toNativeSeparators(m_filePath));
    return false;
}

void SettingsStore::beginBatch()
{
    // A batch is also a hold, so reads inside it use the frozen copy and the recorded presence.
    hold();
    ++m_batchDepth;
}

bool SettingsStore::commitBatch(QString *error)
{
    // A commit without a matching beginBatch still flushes.
    if (m_batchDepth == 0)
        return flush(error);
    --m_batchDepth;
    release();
    return flush(error);
}

QString SettingsStore::readSetting(const QString &section, const QString &ident) const
{
    if (!present())
        return {};
    if (!hasValue(section, ident))
        return QStringLiteral("ERROR");
    return value(section, ident);
}

void SettingsStore::writeSetting(const QString &section, const QString &ident, const QString &text)
{
    if (!present())
        return;
    setValue(section, ident, text);
}

bool SettingsStore::readBoolSetting(const QString &section, const QString &ident, bool defaultValue)
{
    // When the file is missing, a true default creates it and reading carries on. A false default,
    // or a failed creation, returns false.
    if (!exists() && !(defaultValue && createFile()))
        return false;
    if (!hasValue(section, ident))
        return defaultValue;
    const QString text = value(section, ident).trimmed();
    bool ok = false;
    qlonglong number = 0;
    // "0x1F" gives 31 (true) and "0" gives false. "yes" and a bare "0x" are not numbers, so they
    // give defaultValue.
    if (text.size() > 2 && text.at(0) == u'0' && (text.at(1) == u'x' || text.at(1) == u'X'))
        number = text.mid(2).toLongLong(&ok, 16);
    else
        number = text.toLongLong(&ok, 10);
    return ok ? number != 0 : defaultValue;
}

bool SettingsStore::openAppSubKey(const QString &subkey, bool mayCreate)
{
    // The file is created on every call, and an empty subkey gives true even when creation failed.
    createFile();
    if (subkey.isEmpty())
        return true;
    if (!exists())
        return false;
    if (mayCreate)
        return true;
    // Without mayCreate, the subkey must already be a top-level group; it is compared in escaped
    // form.
    return settings().childGroups().contains(escapeName(subkey));
}

bool SettingsStore::hasValue(const QString &section, const QString &ident) const
{
    return hasValue(QStringList{section}, ident);
}

QString SettingsStore::value(const QString &section, const QString &ident) const
{
    return value(QStringList{section}, ident);
}

bool SettingsStore::setValue(const QString &section, const QString &ident, const QString &text)
{
    return setValue(QStringList{section}, ident, text);
}

bool SettingsStore::removeValue(const QString &section, const QString &ident)
{
    if (!present())
        return false;
    settings().remove(groupPath({section}) + u'/' + escapeName(ident));
    return flush();
}

QStringList SettingsStore::childNames(const QStringList &section, bool groups) const
{
    if (!present())
        return {};
    QSettings &file = settings();
    // beginGroup and endGroup are paired around the listing, so the shared QSettings returns to
    // its root. The other methods build their key paths from that root.
    if (!section.isEmpty())
        file.beginGroup(groupPath(section));
    QStringList names;
    for (const QString &name : groups ? file.childGroups() : file.childKeys())
        names << unescapeName(name);
    if (!section.isEmpty())
        file.endGroup();
    return names;
}

QStringList SettingsStore::childSections(const QStringList &section) const
{
    return childNames(section, true);
}

QStringList SettingsStore::childValues(const QStringList &section) const
{
    return childNames(section, false);
}

bool SettingsStore::hasValue(const QStringList &section, const QString &ident) const
{
    if (!present())
        return false;
    return settings().contains(groupPath(section) + u'/' + escapeName(ident));
}

QString SettingsStore::value(const QStringList &section, const QString &ident) const
{
    if (!present())
        return {};
    const QVariant v = settings().value(groupPath(section) + u'/' + escapeName(ident));
    // A list (a value with commas written by hand) reads back as one text.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

bool SettingsStore::setValue(const QStringList &section, const QString &ident, const QString &text)
{
    if (!present())
        return false;
    const QString key = groupPath(section) + u'/' + escapeName(ident);
    // The program writes some values on every start; a value the file
    // already holds is not worth replacing the file for.
    const QVariant current = settings().value(key);
    // Only a stored string equal to text is skipped. A missing value, or one that reads back as a
    // list, is written again.
    if (current.typeId() == QMetaType::QString && current.toString() == text)
        return true;
    settings().setValue(key, text);
    return flush();
}

bool SettingsStore::removeSection(const QStringList &section)
{
    if (!present())
        return false;
    // Removing a group also removes every value and nested section under it.
    settings().remove(groupPath(section));
    return flush();
}

// The free functions route to shared(), so they follow any path set by setSharedPath.
QString ReadSetting(const QString &section, const QString &ident)
{
    return SettingsStore::shared().readSetting(section, ident);
}

void WriteSetting(const QString &section, const QString &ident, const QString &value)
{
    SettingsStore::shared().writeSetting(section, ident, value);
}

bool ReadBoolSetting(const QString &section, const QString &ident, bool defaultValue)
{
    return SettingsStore::shared().readBoolSetting(section, ident, defaultValue);
}

bool OpenAppSubKey(const QString &subkey, bool mayCreate)
{
    return SettingsStore::shared().openAppSubKey(subkey, mayCreate);
}

}  // namespace velmora
