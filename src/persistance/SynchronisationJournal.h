// What must reach the disk before anyone hears of a change: the journal of a persisted
// base, synced on demand. The network notifier asks it before each send.
#pragma once

namespace orv {

class ISynchronisationJournal {
public:
    // Writes and syncs the journal bytes still pending, if any; raises when they cannot
    // reach the disk.
    virtual void SynchroniserJournal() = 0;

protected:
    ~ISynchronisationJournal() = default;
};

}  // namespace orv
