// Reads a large directory into a panel the way the program does (scan,
// hidden and filter rules, sort by name) and reports the time and memory it
// takes; the companion script compares it with `ls -l` on the same directory.
//
//   bench-panels make DIR COUNT     makes COUNT empty files in DIR
//   bench-panels read DIR ROUNDS    best of ROUNDS reads, tagged re-read, memory
#include "bench/BenchProcess.h"
#include "panels/PanelReader.h"
#include "panels/PanelTagging.h"
#include "panels/TPanel.h"
#include "shell/Settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

int make(const char* dir, int count) {
    for (int i = 0; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "%s/file-%07d.%s", dir, (i * 7919) % count,
                      i % 3 ? "txt" : "dat");
        int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) {
            std::perror(name);
            return 1;
        }
        close(fd);
    }
    return 0;
}

double cpuSeconds() {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    auto toSeconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
}

double bestCpu = 1e9; // CPU seconds (all threads) of the fastest plain read

double timedRead(TPanel& panel) {
    double start = now();
    double cpuStart = cpuSeconds();
    PanelReader::read(panel);
    double cpu = cpuSeconds() - cpuStart;
    if (panel.taggedCount == 0) bestCpu = std::min(bestCpu, cpu);
    return now() - start;
}

int read(const char* dir, int rounds) {
    long baseKiB = statusKiB("VmRSS:");
    TPanel panel;
    panel.path = Westring::fromUtf8(dir);
    double best = 1e9;
    for (int r = 0; r < rounds; ++r) {
        panel.lastReadPath.clear(); // a fresh directory each time: no tags kept
        best = std::min(best, timedRead(panel));
    }
    long peakKiB = statusKiB("VmHWM:");
    int entries = panel.count;

    double bestTagged = 1e9;
    for (int r = 0; r < rounds; ++r) {
        PanelTagging::selectAll(panel, -1, false);
        for (int i = 1; i <= 1000 && i < panel.count; ++i)
            PanelTagging::tag(panel, i * (panel.count / 1001), TagMode::Tag);
        bestTagged = std::min(bestTagged, timedRead(panel));
    }
    std::printf("entries %d\n", entries);
    std::printf("read_seconds %.6f\n", best);
    std::printf("read_cpu_seconds %.6f\n", bestCpu);
    std::printf("tagged_reread_seconds %.6f\n", bestTagged);
    std::printf("tags_kept %d\n", panel.taggedCount);
    std::printf("peak_mib_above_base %.1f\n", double(peakKiB - baseKiB) / 1024.0);
    return panel.taggedCount == 1000 ? 0 : 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "make") == 0) return make(argv[2], std::atoi(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "read") == 0) return read(argv[2], std::atoi(argv[3]));
    std::fprintf(stderr, "usage: %s make DIR COUNT | read DIR ROUNDS\n", argv[0]);
    return 1;
}
