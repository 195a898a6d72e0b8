#pragma once

#include "dialogs/ProgressIndicatorThread.h"
#include "foundation/Westring.h"

#include <atomic>
#include <cstdint>

class Dialog;

namespace VNEditor {

// The "Reading File" and "Saving File" boxes: a title, the file name and a
// bar of the work done out of the total. The loader or saver updates the
// counters on the application thread; the box appears only when the work
// takes longer than a moment.
class EditorProgress : public ProgressIndicatorThread {
public:
    EditorProgress(const Westring& title, const Westring& fileName, uint64_t total);
    ~EditorProgress() override;

    void setDone(uint64_t done) { m_done.store(done, std::memory_order_relaxed); }

protected:
    void update() override;

private:
    Westring m_title;
    Westring m_fileName;
    std::atomic<uint64_t> m_done{0};
    uint64_t m_total;
    float m_fraction = 0;
    Dialog* m_dialog = nullptr; // owned by the base
};

} // namespace VNEditor
