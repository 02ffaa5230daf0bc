#pragma once
// The styles a page can be dressed in during this run: those of the style
// file, listed after "[None]", and the names the style wizard gave them. A
// page names its style (the document stores the name); the catalog finds
// the style a name means, without regard to case and under a new name
// after a rename.

#include "styles/stylechunk.h"
#include "styles/stylerenames.h"

#include <QList>
#include <QStringList>

namespace velmora {

class StyleCatalog
{
public:
    QList<TStyleChunk> Styles;
    StyleRenames Renames;

    // Reads the style file into Styles. A damaged file keeps the styles read
    // before the damage; the text to tell the user comes back, "" when all
    // is well (a missing file gives no styles and no message).
    QString load(const QString &path);

    // The entries of the style list: "[None]", then every style's name.
    QStringList entryNames() const;
    // The entry a page whose style is called `name` is shown in, or -1.
    int entryOf(const QString &name) const;
    // The style of entry `entry`; null for "[None]" and outside the list.
    const TStyleChunk *styleAt(int entry) const;
    // The style a page called `name` is dressed in; null for none.
    const TStyleChunk *find(const QString &name) const { return styleAt(entryOf(name)); }
};

}  // namespace velmora
