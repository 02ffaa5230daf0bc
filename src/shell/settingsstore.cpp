/*
 * Keeps the program's settings in an INI file through QSettings. A section, or a list of nested
 * section names, becomes a group path whose parts are escaped, so a slash or backslash inside a
 * name stays part of it. Each access checks that the file exists and opens a fresh QSettings on
 * it. A write therefore reaches the disk when that object is destroyed at the end of the call, and
 * a read sees the file as it is now. shared() gives one process-wide store whose path
 * setSharedPath can change, and the free functions at the end forward to it.
 */
#include "shell/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace velmora {

namespace {

// "/" and "\" separate nested groups for the INI layer, and "%" is our
// escape: all three are written as %XX inside one name.
QString escapeName(const QString &name)
{
    // Example: "a/b" becomes "a%2Fb" and "50%" becomes "50%25". Escaping % itself is what lets
    // unescapeName tell an escape from a literal percent sign.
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
        // Needs two characters after the %. A % too near the end, or one followed by non-hex text,
        // is kept as it is.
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

QString groupPath(const QStringList &section)
{
    QStringList parts;
    for (const QString &name : section)
        parts << escapeName(name);
    // The joining slash is left unescaped, so QSettings reads it as nesting: {"A/B", "C"} gives
    // "A%2FB/C".
    return parts.join(u'/');
}

std::unique_ptr<QSettings> open(const QString &path)
{
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

QString sharedPath;

}  // namespace

SettingsStore::SettingsStore(const QString &filePath) : m_filePath(filePath) {}

SettingsStore &SettingsStore::shared()
{
    // Built once from defaultPath(). A later setSharedPath only repoints its file, so references
    // already handed out keep naming the same object.
    static SettingsStore store(defaultPath());
    if (!sharedPath.isEmpty() && store.m_filePath != sharedPath)
        store.m_filePath = sharedPath;
    return store;
}

void SettingsStore::setSharedPath(const QString &filePath)
{
    sharedPath = filePath;
    // Applies the new path now rather than at the next use.
    shared();
}

QString SettingsStore::defaultPath()
{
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

bool SettingsStore::createFile()
{
    if (exists())
        return true;
    // Makes the parent folders first, so a fresh config location does not make the open fail.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QFile file(m_filePath);
    // Append does not truncate, so a file that appeared since the exists() check keeps its
    // contents.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    file.close();
    // The settings file may hold the server passwords' protected form.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

QString SettingsStore::readSetting(const QString &section, const QString &ident) const
{
    if (!exists())
        return {};
    if (!hasValue(section, ident))
        return QStringLiteral("ERROR");
    return value(section, ident);
}

void SettingsStore::writeSetting(const QString &section, const QString &ident, const QString &text)
{
    if (!exists())
        return;
    setValue(section, ident, text);
}

bool SettingsStore::readBoolSetting(const QString &section, const QString &ident, bool defaultValue)
{
    // With no file, a false default answers false and creates nothing. A true default creates the
    // file; the read then finds no value and returns true.
    if (!exists() && !(defaultValue && createFile()))
        return false;
    if (!hasValue(section, ident))
        return defaultValue;
    const QString text = value(section, ident).trimmed();
    bool ok = false;
    qlonglong number = 0;
    // The prefix needs digits after it: "0x1F" reads as 31, while a bare "0x" goes to the decimal
    // parse, fails and gives the default. "2" is true, "0" false, "yes" the default.
    if (text.size() > 2 && text.at(0) == u'0' && (text.at(1) == u'x' || text.at(1) == u'X'))
        number = text.mid(2).toLongLong(&ok, 16);
    else
        number = text.toLongLong(&ok, 10);
    return ok ? number != 0 : defaultValue;
}

bool SettingsStore::openAppSubKey(const QString &subkey, bool mayCreate)
{
    // Creates the file whenever it can, even on calls that then return false for a missing
    // section. With mayCreate it returns true without writing anything.
    createFile();
    if (subkey.isEmpty())
        return true;
    if (!exists())
        return false;
    if (mayCreate)
        return true;
    auto settings = open(m_filePath);
    const QString group = escapeName(subkey);
    // Looks only at top-level groups and escapes the subkey as one name, so "A/B" asks for a
    // single group by that name, not B inside A.
    return settings->childGroups().contains(group);
}

bool SettingsStore::hasValue(const QString &section, const QString &ident) const
{
    return hasValue(QStringList{section}, ident);
}

QString SettingsStore::value(const QString &section, const QString &ident) const
{
    return value(QStringList{section}, ident);
}

void SettingsStore::setValue(const QString &section, const QString &ident, const QString &text)
{
    setValue(QStringList{section}, ident, text);
}

void SettingsStore::removeValue(const QString &section, const QString &ident)
{
    if (!exists())
        return;
    auto settings = open(m_filePath);
    settings->remove(groupPath({section}) + u'/' + escapeName(ident));
}

QStringList SettingsStore::childSections(const QStringList &section) const
{
    if (!exists())
        return {};
    auto settings = open(m_filePath);
    if (!section.isEmpty())
        settings->beginGroup(groupPath(section));
    QStringList names;
    // childGroups gives escaped names, and unescaping returns them as callers wrote them.
    for (const QString &group : settings->childGroups())
        names << unescapeName(group);
    return names;
}

QStringList SettingsStore::childValues(const QStringList &section) const
{
    if (!exists())
        return {};
    auto settings = open(m_filePath);
    if (!section.isEmpty())
        settings->beginGroup(groupPath(section));
    QStringList names;
    for (const QString &key : settings->childKeys())
        names << unescapeName(key);
    return names;
}

bool SettingsStore::hasValue(const QStringList &section, const QString &ident) const
{
    if (!exists())
        return false;
    auto settings = open(m_filePath);
    // The value name is escaped too, so it may contain slashes.
    return settings->contains(groupPath(section) + u'/' + escapeName(ident));
}

QString SettingsStore::value(const QStringList &section, const QString &ident) const
{
    if (!exists())
        return {};
    auto settings = open(m_filePath);
    const QVariant v = settings->value(groupPath(section) + u'/' + escapeName(ident));
    // A list (a value with commas written by hand) reads back as one text.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

void SettingsStore::setValue(const QStringList &section, const QString &ident, const QString &text)
{
    if (!exists())
        return;
    auto settings = open(m_filePath);
    settings->setValue(groupPath(section) + u'/' + escapeName(ident), text);
}

void SettingsStore::removeSection(const QStringList &section)
{
    if (!exists())
        return;
    auto settings = open(m_filePath);
    settings->remove(groupPath(section));
}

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
