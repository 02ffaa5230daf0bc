#include "documents/recoveryslot.h"

namespace velmora {

RecoverySlot::RecoverySlot(const QString &home)
{
    // First a slot with changes whose copy is gone, then any free slot.
    for (int number = 1; number <= MaxSlots; ++number) {
        if (RecoveryFile(home, number).exists() && claim(home, number) == QLockFile::NoError)
            return;
    }
    for (int number = 1; number <= MaxSlots; ++number) {
        const QLockFile::LockError error = claim(home, number);
        if (error == QLockFile::NoError)
            return;
        if (error != QLockFile::LockFailedError) {
            // Not held by another copy: the lock cannot be made at all.
            m_error = QStringLiteral("cannot lock %1").arg(RecoveryFile(home, number).lockFile());
            return;
        }
    }
    m_error = QStringLiteral("all %1 recovery slots in %2 are in use").arg(MaxSlots).arg(home);
}

QLockFile::LockError RecoverySlot::claim(const QString &home, int number)
{
    const RecoveryFile file(home, number);
    auto lock = std::make_unique<QLockFile>(file.lockFile());
    // Held for the life of the copy: never stale by age, only when the
    // process that holds it is gone.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return lock->error();
    m_lock = std::move(lock);
    m_file = file;
    return QLockFile::NoError;
}

}  // namespace velmora
