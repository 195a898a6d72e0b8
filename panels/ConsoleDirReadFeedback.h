#pragma once

#include "panels/DirReadFeedback.h"

#include <memory>

class DirReadProgress;

// The normal feedback of directory reads: the DirReadProgress window, the
// console's break flag and the error message box.
class ConsoleDirReadFeedback : public DirReadFeedback {
public:
    ConsoleDirReadFeedback();
    ~ConsoleDirReadFeedback() override;

    void start(const volatile int* count) override;
    void stop() override;
    void armBreak() override;
    void disarmBreak() override;
    bool breakRequested() override;
    void showError(const Westring& path, int code) override;

private:
    std::unique_ptr<DirReadProgress> m_progress;
};
