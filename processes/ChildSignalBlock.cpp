/*
 * The constructor blocks SIGCHLD in this thread, saving the previous mask. It also resets an
 * ignore or SA_NOCLDWAIT disposition to the default. The destructor restores only the mask, so the
 * disposition reset stays in force.
 */
#include "processes/ChildSignalBlock.h"

#include <pthread.h>

ChildSignalBlock::ChildSignalBlock() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGCHLD);
    pthread_sigmask(SIG_BLOCK, &set, &m_previous);
    struct sigaction current {};
    if (sigaction(SIGCHLD, nullptr, &current) == 0 &&
        (current.sa_handler == SIG_IGN ||
         (current.sa_handler == SIG_DFL && (current.sa_flags & SA_NOCLDWAIT)))) {
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        sigemptyset(&standard.sa_mask);
        sigaction(SIGCHLD, &standard, nullptr);
    }
}

ChildSignalBlock::~ChildSignalBlock() {
    pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}
