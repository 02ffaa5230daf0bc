#pragma once
// Small JSON helpers shared by the companion's commands that print JSON
// with their keys in a fixed order (QJsonObject would sort them).

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

namespace velmora::cli {

// `text` as a JSON string literal, quotes included.
inline QString JsonString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

}  // namespace velmora::cli
