#include "model/blockitems.h"

#include "base/stringtable.h"

namespace velmora {

namespace {

// The texts come from the string table; an entry the table lacks keeps the
// stored form, because documents hold exactly these texts.
QStringList itemTexts(int firstId, const QStringList &storedForms)
{
    QStringList items;
    for (int i = 0; i < storedForms.size(); ++i) {
        const QString text = LoadStr(firstId + i);
        items << (text.isEmpty() ? storedForms.at(i) : text);
    }
    return items;
}

}  // namespace

QStringList HeadingSizeItems()
{
    return itemTexts(23, {QStringLiteral("1 (Largest)"), QStringLiteral("2 (Larger)"),
                          QStringLiteral("3 (Large)"), QStringLiteral("4 (Small)"),
                          QStringLiteral("5 (Smaller)"), QStringLiteral("6 (Smallest)")});
}

QStringList LineThicknessItems()
{
    return itemTexts(17, {QStringLiteral("6 (Thickest)"), QStringLiteral("5 (Thicker)"),
                          QStringLiteral("4 (Thick)"), QStringLiteral("3 (Thin)"),
                          QStringLiteral("2 (Thinner)"), QStringLiteral("1 (Thinnest)")});
}

}  // namespace velmora
