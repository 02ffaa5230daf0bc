#pragma once
// The recovery slot a running copy of the program claims for its lifetime,
// so that two copies on one home never share, offer or remove each other's
// recovery file.
//
// The claim is a lock file held as long as this object lives. A lock whose
// process is gone is stale and is taken over: that is how the changes of a
// copy that crashed are offered at the next start. A slot whose copy left
// changes behind is preferred to an empty one, so that they are not left
// unseen until enough copies run at once.

#include "documents/recoveryfile.h"

#include <memory>
#include <QLockFile>
#include <QString>

namespace velmora {

class RecoverySlot
{
public:
    // Slots tried before giving up: as many copies as anyone runs at once.
    static constexpr int MaxSlots = 32;

    explicit RecoverySlot(const QString &home);

    bool isClaimed() const { return m_lock != nullptr; }
    // The files of the slot; a file that never exists when none was claimed.
    const RecoveryFile &file() const { return m_file; }
    // Why no slot could be claimed.
    QString error() const { return m_error; }

private:
    QLockFile::LockError claim(const QString &home, int number);

    std::unique_ptr<QLockFile> m_lock;  // held while the slot is ours
    RecoveryFile m_file;
    QString m_error;
};

}  // namespace velmora
