#pragma once
// The program's settings: one INI file, sections as groups and values as
// keys. "The settings key exists" means the file exists; until something
// creates it (OpenAppSubKey, done at start-up), writes do nothing and reads
// give their fallbacks. Any text is a valid section or value name: the
// characters the INI layer would read as nesting are escaped.

#include <QString>
#include <QStringList>

namespace velmora {

class SettingsStore
{
public:
    explicit SettingsStore(const QString &filePath);

    // The store the whole program uses (set once at start-up).
    static SettingsStore &shared();
    static void setSharedPath(const QString &filePath);
    // --settings FILE, else VELMORA_SETTINGS, else the per-user config file.
    static QString defaultPath();

    QString filePath() const { return m_filePath; }
    bool exists() const;

    // "ERROR" when the file exists but the section or value does not;
    // empty when the file is missing.
    QString readSetting(const QString &section, const QString &ident) const;
    // Does nothing when the file is missing.
    void writeSetting(const QString &section, const QString &ident, const QString &value);
    // "0x..." is hexadecimal, other numbers are true when not zero; missing
    // or not a number gives `defaultValue`. The file is created only when
    // the default is true; without it the answer is false.
    bool readBoolSetting(const QString &section, const QString &ident, bool defaultValue);
    // Creates the file (the operation start-up uses to make the key). True at
    // once for an empty subkey, else whether the section exists or, with
    // `mayCreate`, may be written.
    bool openAppSubKey(const QString &subkey, bool mayCreate);

    // Lower-level access used by the server store.
    bool hasValue(const QString &section, const QString &ident) const;
    QString value(const QString &section, const QString &ident) const;
    void setValue(const QString &section, const QString &ident, const QString &value);
    void removeValue(const QString &section, const QString &ident);
    // `section` may name a nested section as a list of names.
    QStringList childSections(const QStringList &section) const;
    QStringList childValues(const QStringList &section) const;
    bool hasValue(const QStringList &section, const QString &ident) const;
    QString value(const QStringList &section, const QString &ident) const;
    void setValue(const QStringList &section, const QString &ident, const QString &value);
    void removeSection(const QStringList &section);

private:
    bool createFile();

    QString m_filePath;
};

// The shared store's operations under the names the rest of the program uses.
QString ReadSetting(const QString &section, const QString &ident);
void WriteSetting(const QString &section, const QString &ident, const QString &value);
bool ReadBoolSetting(const QString &section, const QString &ident, bool defaultValue);
bool OpenAppSubKey(const QString &subkey, bool mayCreate);

}  // namespace velmora
