#pragma once

#include "dialogs/ProgressIndicatorThread.h"

// The window of a slow directory read: after a second it shows how many
// entries have been read so far, with a spinner, refreshed four times a
// second. The count belongs to the reading panel and is read here without
// locking from the worker thread (a torn read only shows a stale number).
class DirReadProgress : public ProgressIndicatorThread {
public:
    explicit DirReadProgress(const volatile int* count, Timing timing = Timing());
    ~DirReadProgress() override;

protected:
    void update() override;

private:
    const volatile int* m_count;
    unsigned m_turn = 0;
};
