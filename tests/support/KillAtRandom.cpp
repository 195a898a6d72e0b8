#include "tests/support/KillAtRandom.h"

#include "tests/support/TempDir.h"

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

bool killAtRandom(unsigned seed, unsigned maxMicroseconds, const std::function<void(int round)>& work) {
    std::mt19937 random(seed);
    const unsigned delay = std::uniform_int_distribution<unsigned>(0, maxMicroseconds)(random);
    int started[2];
    if (pipe(started) != 0) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(started[0]);
        // The delay counts from the first save, not from the fork.
        if (write(started[1], "x", 1) != 1) _exit(2);
        for (int round = 0;; ++round)
            work(round);
    }
    close(started[1]);
    char byte;
    const bool ran = read(started[0], &byte, 1) == 1;
    close(started[0]);
    usleep(delay);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return ran && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

std::string leftovers(const std::string& directory, const std::string& keep) {
    std::string left;
    for (const std::string& name : namesIn(directory))
        if (name != keep) left += name + " ";
    return left;
}

} // namespace test
