/*
 * Reads the JSON resource once, on the first LoadStr call, into a number-to-text hash, and answers
 * that call and every later lookup from it.
 */
#include "base/stringtable.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace velmora {

namespace {

QHash<int, QString> loadTable()
{
    QHash<int, QString> table;
    QFile file(QStringLiteral(":/strings/strings.json"));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool ok = false;
        // Keys that are not whole numbers are skipped.
        const int id = it.key().toInt(&ok);
        if (ok)
            table.insert(id, it.value().toString());
    }
    return table;
}

}  // namespace

QString LoadStr(int id)
{
    // A static local, so the file is read once; an unreadable or malformed resource leaves the
    // table empty, and every id then yields "".
    static const QHash<int, QString> table = loadTable();
    return table.value(id);
}

}  // namespace velmora
