#pragma once

#include <atomic>
#include <cstdint>

#include "dialogs/ProgressIndicatorThread.h"
#include "foundation/Westring.h"

class Dialog;

// Progress of reading one file: the name and a bar of bytes done out of the
// total. The counters belong to the operation, which updates them on its own
// thread while the worker reads them.
class FileReadProgress : public ProgressIndicatorThread {
public:
    FileReadProgress(const Westring& fileName, const std::atomic<uint64_t>* done,
                     const std::atomic<uint64_t>* total, Timing timing = Timing());
    ~FileReadProgress() override;

protected:
    void update() override;

private:
    Westring m_fileName;
    const std::atomic<uint64_t>* m_done;
    const std::atomic<uint64_t>* m_total;
    float m_fraction = 0;
    Dialog* m_dialog = nullptr; // the window, owned by the base
};
