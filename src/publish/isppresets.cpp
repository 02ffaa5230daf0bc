/*
 * Reads ISP presets from INI text files. readIni parses one file into a flat map whose keys are
 * "section/key" in lower case. ReadISPFile takes two number flags and four text fields out of that
 * map into an ISPDetails. LoadISPList runs ReadISPFile over the folder's "*.inf" files in name
 * order and keeps each preset that has a name. FindISP searches that list from its end. An empty
 * folder argument means the home folder's servers folder in each entry point.
 */
#include "publish/isppresets.h"

#include "base/appfolders.h"
#include "base/textencoding.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace velmora {

namespace {

// A value in double quotes stands for the text between them, as INI readers
// of this format take it: Name="Quoted ISP" is Quoted ISP.
QString unquoted(const QString &value)
{
    // Only a pair of quotes at both ends is stripped. A lone `"`, `"a` or `a"` stays as it is, and
    // inner quotes are kept.
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        return value.mid(1, value.size() - 2);
    return value;
}

// "section/key" in lower case -> value, read the way preset files have
// always been read: no escapes, ";" starts a comment line.
QHash<QString, QString> readIni(const QString &path)
{
    QHash<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    // An unopenable file gives an empty map, so every field later takes its default.
    const QString text = DecodeText(file.readAll());
    QString section;
    for (QString line : text.split(u'\n')) {
        // trimmed() also drops a trailing '\r', so files with CRLF line ends read the same.
        line = line.trimmed();
        // Only a whole line starting with ';' is a comment. A ';' later in a value stays part of
        // the value.
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // "[ Server Options ]" becomes "server options". Lines before any header get keys with
            // an empty section, such as "/name".
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Skips a line with no '=' (index -1) and one starting with '=' (an empty key, index 0).
        if (equals <= 0)
            continue;
        const QString key = section + u'/' + line.left(equals).trimmed().toLower();
        // The first occurrence of a key wins. With Name=A and later Name=B in one section, Name is
        // A.
        if (!values.contains(key))
            values.insert(key, unquoted(line.mid(equals + 1).trimmed()));
    }
    return values;
}

bool readNumberFlag(const QHash<QString, QString> &values, const QString &key, bool fallback)
{
    bool isNumber = false;
    // An empty or missing value, or text such as "yes", is not a number, so the fallback is used.
    // "0" gives false and "2" gives true.
    const qlonglong number = values.value(key).toLongLong(&isNumber);
    return isNumber ? number != 0 : fallback;
}

QString folderOrDefault(const QString &serversFolder)
{
    return serversFolder.isEmpty() ? ServersFolder() : serversFolder;
}

}  // namespace

ISPDetails ReadISPFile(const QString &fileName, const QString &serversFolder)
{
    // QDir::filePath leaves an absolute fileName unchanged, so LoadISPList's full paths ignore the
    // folder argument.
    const QString path = QDir(folderOrDefault(serversFolder)).filePath(fileName);
    const QHash<QString, QString> values = readIni(path);
    ISPDetails preset;
    // A missing or non-numeric flag gives CreateDir false and Login true.
    preset.CreateDir = readNumberFlag(values, QStringLiteral("server options/createdir"), false);
    preset.Login = readNumberFlag(values, QStringLiteral("server options/login"), true);
    preset.Name = values.value(QStringLiteral("server details/name"));
    preset.Address = values.value(QStringLiteral("server details/address"));
    preset.Directory = values.value(QStringLiteral("server details/directory"));
    preset.URL = values.value(QStringLiteral("server details/url"));
    return preset;
}

ISPList LoadISPList(const QString &serversFolder)
{
    const QDir folder(folderOrDefault(serversFolder));
    ISPList presets;
    // A missing folder gives an empty list.
    if (!folder.exists())
        return presets;
    const QStringList files
        = folder.entryList({QStringLiteral("*.inf")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : files) {
        ISPDetails preset = ReadISPFile(folder.filePath(name));
        // Presets from unreadable files, and those with no Name, are dropped.
        if (!preset.Name.isEmpty())
            presets << preset;
    }
    return presets;
}

int FindISP(const ISPList &presets, const QString &name)
{
    // Searching backwards makes the last of several same-named presets the one found. Names are
    // compared exactly, including case.
    for (qsizetype i = presets.size() - 1; i >= 0; --i)
        if (presets.at(i).Name == name)
            return int(i);
    return -1;
}

}  // namespace velmora
