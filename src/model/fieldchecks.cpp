#include "model/fieldchecks.h"

#include <QRegularExpression>

namespace velmora {

bool IsEmailAddress(const QString &text)
{
    // Characters that cannot stand unquoted in an address, or would end the
    // mailto: link they go into.
    static const QRegularExpression address(
        QStringLiteral(R"(^[^\s@<>"(),;:\\\[\]]+@[^\s@<>"(),;:\\\[\].]+(\.[^\s@<>"(),;:\\\[\].]+)+$)"));
    return text.isEmpty() || address.match(text).hasMatch();
}

bool IsLineWidth(const QString &text)
{
    static const QRegularExpression width(QStringLiteral(R"(^\s*\d{1,6}(\.\d{1,3})?%?\s*$)"));
    return text.trimmed().isEmpty() || width.match(text).hasMatch();
}

}  // namespace velmora
