#include "cli/jsoninput.h"

#include "base/stringtable.h"
#include "documents/fileprimitives.h"

#include <cstring>
#include <QIODevice>

namespace velmora::cli {

namespace {

constexpr int TooLargeText = 11302;

// False when the first character that is not white space, after a UTF-8
// byte order mark, can start no JSON value; true while only white space
// has come.
bool mayStartJson(const QByteArray &start)
{
    qsizetype at = start.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < start.size() && std::strchr(" \t\r\n", start.at(at)) && start.at(at) != '\0')
        ++at;
    if (at == start.size())
        return true;
    const char first = start.at(at);
    return first != '\0' && std::strchr("{[\"-0123456789tfn", first);
}

}  // namespace

bool ReadJsonInput(QIODevice &in, const QString &source, QByteArray &json, QString &why)
{
    json = in.read(64 * 1024);
    if (!mayStartJson(json))
        return true;
    if (AppendRest(in, MaxJsonInputSize, json) != ReadStatus::Ok) {
        why = LoadStr(TooLargeText).arg(source).arg(MaxJsonInputSize / (1024 * 1024));
        json.clear();
        return false;
    }
    return true;
}

}  // namespace velmora::cli
