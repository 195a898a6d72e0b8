#pragma once

#include <csignal>

// Holds SIGCHLD blocked in the calling thread while it starts a child and
// waits for it, so that no reaping handler can take the child's status
// first. A SIGCHLD disposition of "ignore" or SA_NOCLDWAIT (inherited from
// whoever started the program) would make the kernel reap every child
// unasked and leave nothing to wait for; it is set back to the default,
// which reaps nothing.
class ChildSignalBlock {
public:
    ChildSignalBlock();
    ~ChildSignalBlock();
    ChildSignalBlock(const ChildSignalBlock&) = delete;
    ChildSignalBlock& operator=(const ChildSignalBlock&) = delete;

private:
    sigset_t m_previous;
};
