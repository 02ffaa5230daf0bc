/*
 * Holds the styles read from a style file and finds the one a page's style name picks. List entry
 * 0 means no style, and entry n is Styles[n-1].
 */
#include "styles/stylecatalog.h"

#include "base/stringtable.h"
#include "documents/documentformat.h"
#include "styles/stylefile.h"

namespace velmora {

QString StyleCatalog::load(const QString &path)
{
    const StyleLoadResult result = LoadStyles(path);
    Styles = result.Styles;
    // Only damage partway through the file gives a message. A file that cannot be opened, or is
    // too large, leaves Styles empty and returns empty text.
    if (result.Stop != StyleLoadStop::Truncated && result.Stop != StyleLoadStop::BadColour)
        return QString();
    return result.Error;
}

QStringList StyleCatalog::entryNames() const
{
    QStringList names{LoadStr(31)};
    for (const TStyleChunk &style : Styles)
        names.append(style.Name);
    return names;
}

int StyleCatalog::entryOf(const QString &name) const
{
    return SelectStyleByName(entryNames(), Renames.follow(name));
}

const TStyleChunk *StyleCatalog::styleAt(int entry) const
{
    if (entry <= 0 || entry > Styles.size())
        return nullptr;
    return &Styles[entry - 1];
}

}  // namespace velmora
