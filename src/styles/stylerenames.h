#pragma once
// The new names of renamed styles, kept for the run. Pages name their style
// by its name (the document stores the name), so a page that was dressed in
// a style before the style wizard gave it another name would lose it; with
// the renames the page finds the style under its new name.
//
// Each time the wizard saves the list, it hands over what became of every
// style it opened with. Names are compared without regard to case, as pages
// find their styles.

#include <optional>
#include <QList>
#include <QString>

namespace velmora {

// What one saved visit of the style wizard did to one style.
struct StyleNameChange {
    // The style's name when the wizard opened; none for a style it added.
    std::optional<QString> before;
    // The name it was saved under; none for a style it deleted.
    std::optional<QString> after;
};

class StyleRenames
{
public:
    // Takes in one visit's changes. They happen at once: styles that swap
    // their names swap them, they do not follow each other round. A name
    // given to another style afterwards means that style from then on.
    void record(const QList<StyleNameChange> &changes);
    // The name that the style a page calls `name` goes by now: `name` when
    // it was not renamed.
    QString follow(const QString &name) const;

private:
    struct Rename {
        QString from;
        QString to;
    };
    // At most one entry per old name, none that leads to itself.
    QList<Rename> m_renames;
};

}  // namespace velmora
