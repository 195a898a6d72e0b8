#include "tests/support/KillAtRandom.h"

#include "tests/support/TempDir.h"

#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

namespace {

// Whether a process of the group has not yet ended (a zombie has).
bool groupRuns(pid_t group) {
    DIR* proc = opendir("/proc");
    if (!proc) return false;
    bool runs = false;
    while (dirent* entry = readdir(proc)) {
        const std::string stat = readFile(std::string("/proc/") + entry->d_name + "/stat");
        const size_t close = stat.rfind(')');
        char state = 0;
        int parent = 0, processGroup = 0;
        if (close == std::string::npos) continue;
        const int read =
            std::sscanf(stat.c_str() + close + 1, " %c %d %d", &state, &parent, &processGroup);
        if (read == 3 && processGroup == group && state != 'Z' && state != 'X') runs = true;
    }
    closedir(proc);
    return runs;
}

} // namespace

bool killAtRandom(unsigned seed, unsigned maxMicroseconds,
                  const std::function<void(int round)>& work, bool wholeGroup) {
    std::mt19937 random(seed);
    const unsigned delay = std::uniform_int_distribution<unsigned>(0, maxMicroseconds)(random);
    int started[2];
    if (pipe(started) != 0) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(started[0]);
        if (wholeGroup) setpgid(0, 0);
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
    kill(wholeGroup ? -child : child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // The group's other programs, reaped elsewhere, may still be dying.
    for (int i = 0; wholeGroup && i < 5000 && groupRuns(child); ++i)
        usleep(1000);
    return ran && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

std::string leftovers(const std::string& directory, const std::string& keep) {
    std::string left;
    for (const std::string& name : namesIn(directory))
        if (name != keep) left += name + " ";
    return left;
}

} // namespace test
