#pragma once

#include "dialogs/ProgressIndicatorThread.h"

#include <atomic>
#include <cstdint>

class Dialog;

// The " Reading Directories " window of the directory-size command with the
// running counts "Files:" and "Total Size:", drawn by the progress thread
// from counters the walk updates.
class DirSizeProgress : public ProgressIndicatorThread {
public:
    DirSizeProgress(const std::atomic<uint64_t>* files, const std::atomic<uint64_t>* bytes,
                    Timing timing = Timing());
    ~DirSizeProgress() override;

    // The window with the final counts and an OK button, kept until the user
    // closes it ("SizeCountPause").
    static void showPaused(uint64_t files, uint64_t bytes);

protected:
    void update() override;

private:
    static void drawCounts(Dialog& dialog, uint64_t files, uint64_t bytes);
    static Dialog* makeDialog();

    const std::atomic<uint64_t>* m_files;
    const std::atomic<uint64_t>* m_bytes;
    Dialog* m_dialog = nullptr; // the window, owned by the base
};
