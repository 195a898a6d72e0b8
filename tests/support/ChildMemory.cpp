/*
 * Runs work in a forked child and returns its peak resident memory in bytes, or -1 if fork fails
 * or the child exits abnormally or non-zero.
 */
#include "tests/support/ChildMemory.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

long long peakMemoryOf(const std::function<void()>& work) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        work();
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    // ru_maxrss is reported in kilobytes on Linux, hence the 1024 factor.
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

} // namespace test
