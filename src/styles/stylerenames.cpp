/*
 * Keeps, for the run, a list of old-to-new style name pairs that are looked up without regard to
 * case. record sorts one visit's changes into renames, deleted names and names newly in use. It
 * then rewrites or drops each older pair against them, appends the visit's renames and discards
 * pairs whose ends match. Chains are resolved here, so follow needs only one lookup.
 */
#include "styles/stylerenames.h"

#include <algorithm>
#include <QStringList>

namespace velmora {

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool listed(const QStringList &names, const QString &name)
{
    return std::any_of(names.begin(), names.end(), [&](const QString &each) { return sameName(each, name); });
}

}  // namespace

void StyleRenames::record(const QList<StyleNameChange> &changes)
{
    QList<Rename> now;
    QStringList gone;
    QStringList taken;
    for (const StyleNameChange &change : changes) {
        // This test is case-sensitive, so Blue saved as blue counts as a rename here; the final
        // filter then drops it as leading to itself.
        if (change.before && change.after && *change.before != *change.after)
            now.append({*change.before, *change.after});
        else if (change.before && !change.after)
            gone.append(*change.before);
        // Added styles and renamed styles both occupy their new name.
        if (change.after && (!change.before || *change.before != *change.after))
            taken.append(*change.after);
    }
    const auto renamedNow = [&](const QString &name) -> const Rename * {
        for (const Rename &rename : now) {
            if (sameName(rename.from, name))
                return &rename;
        }
        return nullptr;
    };

    QList<Rename> kept;
    for (Rename rename : std::as_const(m_renames)) {
        // An older rename leads on to the style's newest name, or nowhere
        // once the style is gone; an old name now given to another style
        // means that style.
        if (const Rename *next = renamedNow(rename.to))
            rename.to = next->to;
        else if (listed(gone, rename.to))
            continue;
        // An older pair whose old name was renamed again in this visit gives way to the visit's
        // own pair. Swapped names (A to B and B to A in one visit) are only looked up against the
        // stored pairs, so they are never chained.
        if (listed(taken, rename.from) || renamedNow(rename.from))
            continue;
        kept.append(rename);
    }
    kept.append(now);
    m_renames.clear();
    for (const Rename &rename : std::as_const(kept)) {
        if (!sameName(rename.from, rename.to))
            m_renames.append(rename);
    }
}

QString StyleRenames::follow(const QString &name) const
{
    // The first match wins.
    for (const Rename &rename : m_renames) {
        if (sameName(rename.from, name))
            return rename.to;
    }
    return name;
}

}  // namespace velmora
