#pragma once

#include <chrono>

class DirReadFeedback;

// Tells a wait on the file system to give up: Break at once, Esc once the
// wait has lasted long enough to show its window, so that keys typed ahead
// of quick work are not taken.
class WaitInterrupt {
public:
    explicit WaitInterrupt(DirReadFeedback& feedback) : m_feedback(feedback) {}

    bool requested();

private:
    DirReadFeedback& m_feedback;
    std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
    bool m_slow = false;
};
