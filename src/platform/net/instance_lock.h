#pragma once

#include <QString>

namespace plenora::platform {

// One running program per data folder. The first start holds a lock file in the folder for as
// long as it runs and answers a later start's knock by bringing its window forward; a later
// start finds the lock held, knocks, and must not open the data.
class InstanceLock {
public:
    enum class Outcome { acquired, heldElsewhere, unavailable };

    // Takes the lock of folder (created when missing) for the rest of the process. Taking the
    // same folder's lock again in this process gives acquired. heldElsewhere: another running
    // program holds it, and it has been asked to show its window. unavailable: the lock file
    // cannot be written (the data stays usable; the caller goes on).
    static Outcome acquire(const QString& folder);
    // Starts taking the lock of folder on a thread of its own: the lock file is written through
    // to the disk, which can take a while. A later acquire(folder) waits for that thread and
    // finishes on its own thread (the knock, the channel for later starts). Without a later
    // acquire, the lock taken is let go of as the program ends.
    static void beginAcquiring(const QString& folder);
    // Tests: lets go of the held lock.
    static void releaseForTesting();
};

}  // namespace plenora::platform
