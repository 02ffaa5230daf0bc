#pragma once
// Keeps the page's unsaved changes in the recovery file: within about two
// seconds of a change, and once more when it goes while changes are unsaved
// (the program told to terminate destroys the window without closing it).
// A save, a page opened in its place or a normal close removes the file.
// It uses only the recovery slot it claims for its life; without one the
// program works on, keeping nothing.

#include "documents/recoveryslot.h"

#include <QObject>
#include <QTimer>

namespace velmora {

class PageDocument;

class RecoveryKeeper : public QObject
{
    Q_OBJECT

public:
    // How long after a change the page is kept at the latest.
    static constexpr int DelayMs = 1500;

    RecoveryKeeper(PageDocument &page, const QString &home, QObject *parent = nullptr);
    ~RecoveryKeeper() override;

    // The file of this copy's own slot (one that never exists without a slot).
    const RecoveryFile &file() const { return m_slot.file(); }
    // Writes the changes now (or removes the file when there are none).
    void keepNow();
    // The program closes normally, the user having said what becomes of
    // the changes: nothing is kept.
    void discard();

private:
    void pageChanged();

    PageDocument &m_page;
    RecoverySlot m_slot;
    QTimer m_timer;
    bool m_discarded = false;
};

}  // namespace velmora
