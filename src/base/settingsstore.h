#pragma once
// The program's settings: one INI file, sections as groups and values as
// keys. "The settings key exists" means the file exists; until something
// creates it (OpenAppSubKey, done at start-up), writes do nothing and reads
// give their fallbacks. Any text is a valid section or value name: the
// characters the INI layer would read as nesting are escaped.
//
// A store object parses the file once and keeps that copy. Before it reads,
// it takes the file afresh when another process has changed it (its size or
// time differs). Every write replaces the file whole and atomically; changes
// made between beginBatch() and commitBatch() reach the file together, in
// one replacement, so a run killed at any moment leaves either the file from
// before the batch or the one after it. The file is kept private to its
// owner (mode 0600): it may hold the server passwords' protected form.

#include <memory>
#include <QString>
#include <QStringList>

class QSettings;

namespace velmora {

class SettingsStore
{
public:
    explicit SettingsStore(const QString &filePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // The store the whole program uses (set once at start-up).
    static SettingsStore &shared();
    static void setSharedPath(const QString &filePath);
    // --settings FILE, else VELMORA_SETTINGS, else the per-user config file.
    static QString defaultPath();

    QString filePath() const { return m_filePath; }
    bool exists() const;
    // Why the file that is there cannot be read, as a sentence for the
    // user: it is not a plain file (a folder, a pipe), it cannot be opened,
    // or a line of it is not a setting. Empty when it reads, or is missing.
    // A store that cannot read its file sees no settings in it, and a save
    // would replace what it could not read.
    QString readProblem() const;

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

    // Lower-level access used by the server store. The writers return false
    // when the file is missing or could not be written. A value the file
    // already holds is not written again.
    bool hasValue(const QString &section, const QString &ident) const;
    QString value(const QString &section, const QString &ident) const;
    bool setValue(const QString &section, const QString &ident, const QString &value);
    bool removeValue(const QString &section, const QString &ident);
    // `section` may name a nested section as a list of names.
    QStringList childSections(const QStringList &section) const;
    QStringList childValues(const QStringList &section) const;
    bool hasValue(const QStringList &section, const QString &ident) const;
    QString value(const QStringList &section, const QString &ident) const;
    bool setValue(const QStringList &section, const QString &ident, const QString &value);
    bool removeSection(const QStringList &section);

    // Batches nest; the outermost commit writes the file. Inside a batch the
    // store neither writes the file nor takes another process's changes, so
    // what it reads stays consistent with what it was told. A failed commit
    // returns false with a sentence for the user in `error`.
    void beginBatch();
    bool commitBatch(QString *error = nullptr);

    // While a snapshot lives, reads come from the parsed copy as it was when
    // the snapshot began, without looking at the file again: a long read
    // (a whole server list) is consistent and costs one look at the file.
    class Snapshot
    {
    public:
        explicit Snapshot(const SettingsStore &store);
        ~Snapshot();
        Snapshot(const Snapshot &) = delete;
        Snapshot &operator=(const Snapshot &) = delete;

    private:
        const SettingsStore &m_store;
    };

private:
    bool createFile();
    // exists(), or as it was when the outermost snapshot or batch began.
    bool present() const;
    void hold() const;
    void release() const;
    // The parsed copy, taken afresh first when the file changed on disk.
    QSettings &settings() const;
    // Writes pending changes unless a batch is open.
    bool flush(QString *error = nullptr);
    // The sections (groups) or values (keys) directly inside `section`.
    QStringList childNames(const QStringList &section, bool groups) const;

    QString m_filePath;
    mutable std::unique_ptr<QSettings> m_settings;
    mutable int m_holdDepth = 0;  // open snapshots and batches
    mutable bool m_presentWhenHeld = false;
    int m_batchDepth = 0;
};

// The shared store's operations under the names the rest of the program uses.
QString ReadSetting(const QString &section, const QString &ident);
void WriteSetting(const QString &section, const QString &ident, const QString &value);
bool ReadBoolSetting(const QString &section, const QString &ident, bool defaultValue);
bool OpenAppSubKey(const QString &subkey, bool mayCreate);

}  // namespace velmora
