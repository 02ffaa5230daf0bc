#include "documents/recoverykeeper.h"

#include "model/pagedocument.h"

#include <cstdio>

namespace velmora {

RecoveryKeeper::RecoveryKeeper(PageDocument &page, const QString &home, QObject *parent)
    : QObject(parent), m_page(page), m_slot(home)
{
    if (!m_slot.isClaimed()) {
        std::fprintf(stderr, "velmora: unsaved changes are not kept for recovery: %s\n",
                     qPrintable(m_slot.error()));
        return;
    }
    m_timer.setSingleShot(true);
    m_timer.setInterval(DelayMs);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryKeeper::keepNow);
    // Every change the page announces; the timer is not restarted by later
    // ones, so steady typing is kept too.
    const auto changed = [this] { pageChanged(); };
    connect(&page, &PageDocument::blockAdded, this, changed);
    connect(&page, &PageDocument::blockRemoved, this, changed);
    connect(&page, &PageDocument::blockMoved, this, changed);
    connect(&page, &PageDocument::blockChanged, this, changed);
    connect(&page, &PageDocument::titleChanged, this, changed);
    connect(&page, &PageDocument::styleChanged, this, changed);
    connect(&page, &PageDocument::pageReplaced, this, changed);
    connect(&page, &PageDocument::modificationChanged, this, [this](bool modified) {
        if (!modified) {
            // Saved, or another page in its place: nothing left to recover.
            m_timer.stop();
            file().remove();
        } else {
            pageChanged();
        }
    });
}

RecoveryKeeper::~RecoveryKeeper()
{
    if (!m_discarded && m_page.isModified())
        keepNow();
}

void RecoveryKeeper::pageChanged()
{
    m_discarded = false;
    if (m_page.isModified() && !m_timer.isActive())
        m_timer.start();
}

void RecoveryKeeper::keepNow()
{
    m_timer.stop();
    if (!m_slot.isClaimed())
        return;  // a file of no slot has nowhere to go
    if (m_page.isModified())
        file().write(m_page);
    else
        file().remove();
}

void RecoveryKeeper::discard()
{
    m_discarded = true;
    m_timer.stop();
    if (m_slot.isClaimed())
        file().remove();
}

}  // namespace velmora
