#pragma once

#include "console/CConsole.h"

// Looks at the console's break flag once every `interval` steps of a long
// loop: cheap enough to call on every step.
class BreakPoll {
public:
    explicit BreakPoll(int interval = 1 << 16) : m_interval(interval) {}

    // True when Break was pressed (checked on every interval-th call).
    bool interrupted() {
        if (++m_steps < m_interval) return false;
        m_steps = 0;
        return breakFlag.load() == BreakRequested;
    }

private:
    int m_interval;
    int m_steps = 0;
};
