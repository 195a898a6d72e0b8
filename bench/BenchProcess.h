#pragma once

// What the benchmark programs ask of processes: the best time of a program
// run a number of times, and this process's memory figures.

#include "bench/BenchClock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Best wall and processor time over several runs.
struct Timing {
    double wall = 1e9;
    double cpu = 1e9;
    void keepBest(double w, double c) {
        wall = std::min(wall, w);
        cpu = std::min(cpu, c);
    }
};

// The best of `rounds` runs of a program with its output dropped; an exit
// status above `highestStatus` ends the benchmark.
inline Timing timeProgram(const std::vector<std::string>& words, int rounds, int highestStatus) {
    Timing best;
    for (int round = 0; round < rounds; ++round) {
        const double start = now();
        const pid_t pid = fork();
        if (pid == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            std::vector<char*> argv;
            for (const std::string& w : words)
                argv.push_back(const_cast<char*>(w.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        rusage usage;
        if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) > highestStatus) {
            std::fprintf(stderr, "%s failed\n", words[0].c_str());
            std::exit(1);
        }
        best.keepBest(now() - start, seconds(usage.ru_utime) + seconds(usage.ru_stime));
    }
    return best;
}

// A field of /proc/self/status in KiB ("VmRSS:", "VmHWM:").
inline long statusKiB(const char* field) {
    FILE* file = std::fopen("/proc/self/status", "r");
    if (!file) return -1;
    char line[256];
    long value = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, file))
        if (std::strncmp(line, field, length) == 0) value = std::atol(line + length);
    std::fclose(file);
    return value;
}
