// Reads large text files through the foundation's file classes and times
// them against `wc -l` on the same files in the same run, page cache warm:
//   1. every line of an ASCII file with TextFileReader::readLine (target: at
//      most 4 x wc's wall time);
//   2. the same for a file of mixed UTF-8 lines (target: at most 5 x);
//   3. the ASCII file byte by byte backwards with BlockCacheFile::byteAt
//      against forwards (target: at most 1.5 x);
//   4. peak resident memory of those reads above the process's base
//      (target: under 8 MiB).
// Usage: bench-foundation [size-in-MiB] (default 1024). The data lives in a
// private temporary directory that is removed at the end.

#include "bench/BenchClock.h"
#include "foundation/BlockCacheFile.h"
#include "foundation/FileNameCodec.h"
#include "foundation/TextFileReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

// Wall and processor time of one measurement.
struct Timing {
    // A wall time of -1 marks a failed measurement; best() and main test wall < 0 for this, never
    // cpu.
    double wall = -1;
    double cpu = -1;
};

// A small deterministic generator, so every run writes the same files.
struct Random {
    // Xorshift step on 64 bits: three shift-and-xor mixes of the state, returning the low 32 bits;
    // the state must never be zero, since zero maps to zero forever.
    uint64_t state = 0x9E3779B97F4A7C15ULL;
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<uint32_t>(state);
    }
    // Modulo gives 0..n-1, so n must be above zero.
    uint32_t below(uint32_t n) { return next() % n; }
};

const char* const kWords[] = {"the",   "file",  "panel", "viewer", "editor", "copy",
                              "move",  "line",  "text",  "block",  "cache",  "read",
                              "ahead", "owner", "group", "size",   "date",   "archive"};
const char* const kWide[] = {"\xC3\xA9t\xC3\xA9",
                             "stra\xC3\x9F"
                             "e",
                             "\xE2\x82\xAC",
                             "\xD0\xBF\xD1\x80\xD0\xB8",
                             "\xE6\x96\x87\xE4\xBB\xB6",
                             "\xF0\x9F\x93\x81",
                             "na\xC3\xAFve",
                             "\xCE\xB1\xCE\xB2"};

void appendLine(std::string& out, Random& random, bool mixed) {
    // below(14) yields 0..13, so a line holds 3 to 16 words.
    int words = 3 + static_cast<int>(random.below(14));
    for (int w = 0; w < words; ++w) {
        if (w) out += ' ';
        // About one word in three is non-ASCII in mixed mode; in ASCII mode the short-circuit
        // skips this below(3) call, so the two files consume different random streams.
        if (mixed && random.below(3) == 0)
            out += kWide[random.below(sizeof kWide / sizeof *kWide)];
        else
            out += kWords[random.below(sizeof kWords / sizeof *kWords)];
    }
    out += '\n';
}

// Appends whole lines into chunks of at least 1 MiB and writes only what is still missing, so the
// file is exactly size bytes and may end in the middle of a line.
bool writeTextFile(const std::string& path, int64_t size, bool mixed) {
    // O_EXCL makes an existing file an error; the fresh mkdtemp directory keeps names unique.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    Random random;
    std::string chunk;
    int64_t written = 0;
    while (written < size) {
        chunk.clear();
        while (chunk.size() < (1u << 20))
            appendLine(chunk, random, mixed);
        // Example: 1 MiB still to write and a chunk of 1,048,600 bytes writes 1,048,576 and drops
        // the rest.
        size_t n = static_cast<size_t>(
            std::min<int64_t>(static_cast<int64_t>(chunk.size()), size - written));
        // A short write counts as failure; it is not retried.
        if (write(fd, chunk.data(), n) != static_cast<ssize_t>(n)) {
            close(fd);
            return false;
        }
        written += static_cast<int64_t>(n);
    }
    return close(fd) == 0;
}

// Wall and processor time of `wc -l path` with its output thrown away;
// wall -1 on failure.
Timing timeWc(const std::string& path) {
    Timing timing;
    double start = now();
    pid_t pid = fork();
    // Child: stdout goes to /dev/null; exit code 127 if exec fails, which the parent sees as a
    // non-zero exit.
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execlp("wc", "wc", "-l", path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage;
    // wait4 also fills the child's rusage; fork failure, a wait error, death by signal or a
    // non-zero exit all return wall -1.
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return timing;
    // Wall time covers fork and exec as well as wc's own work.
    timing.wall = now() - start;
    timing.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return timing;
}

// Scans lines of the form "Name: value" and returns the number after the colon, or -1 if the file
// or field is missing; requiring ':' right after the name keeps one field name from matching a
// longer one.
long statusField(const char* name) {
    FILE* f = fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long value = -1;
    size_t length = strlen(name);
    while (fgets(line, sizeof line, f))
        if (strncmp(line, name, length) == 0 && line[length] == ':')
            value = strtol(line + length + 1, nullptr, 10);
    fclose(f);
    return value;
}

// Lets VmHWM start again from the current resident size.
void resetPeak() {
    int fd = open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
        // On Linux, writing "5" to clear_refs resets the peak resident size the kernel reports as
        // VmHWM.
        if (write(fd, "5", 1) != 1) perror("clear_refs");
        close(fd);
    }
}

Timing readLines(const std::string& path, int64_t& lines) {
    Timing timing;
    TextFileReader reader;
    double start = now();
    double cpuStart = processorTime();
    // An open failure returns wall -1, which makes best() stop at once.
    if (reader.open(FileNameCodec::toWide(path.c_str())) != 0) return timing;
    int length;
    lines = 0;
    // Only the line count is kept; length is discarded.
    while (reader.readLine(length))
        ++lines;
    reader.close();
    timing.wall = now() - start;
    timing.cpu = processorTime() - cpuStart;
    return timing;
}

// Sums every byte forwards or backwards; the sum keeps the loop honest.
Timing readBytes(const std::string& path, bool backwards, uint64_t& sum) {
    Timing timing;
    BlockCacheFile file;
    double start = now();
    double cpuStart = processorTime();
    if (file.open(FileNameCodec::toWide(path.c_str())) != 0) return timing;
    // For an empty file neither loop runs and the sum stays 0 in both directions.
    int64_t size = file.knownSize();
    sum = 0;
    if (backwards) {
        for (int64_t offset = size - 1; offset >= 0; --offset)
            sum += static_cast<uint64_t>(file.byteAt(offset));
    } else {
        for (int64_t offset = 0; offset < size; ++offset)
            sum += static_cast<uint64_t>(file.byteAt(offset));
    }
    file.close();
    timing.wall = now() - start;
    timing.cpu = processorTime() - cpuStart;
    return timing;
}

// The fastest of several runs by wall time.
template <class F> Timing best(int runs, F f) {
    // Starts at wall -1 so the first good run is always taken; a failed run is returned
    // immediately, ending the series.
    Timing result;
    for (int i = 0; i < runs; ++i) {
        Timing t = f();
        if (t.wall < 0) return t;
        if (result.wall < 0 || t.wall < result.wall) result = t;
    }
    return result;
}

const char* verdict(double ratio, double target) {
    return ratio <= target ? "met" : "MISSED";
}

} // namespace

int main(int argc, char** argv) {
    // A non-numeric argument gives 0 from atoll and is rejected below.
    int64_t mib = argc > 1 ? atoll(argv[1]) : 1024;
    if (mib <= 0) {
        fprintf(stderr, "usage: %s [size-in-MiB]\n", argv[0]);
        return 2;
    }
    // Example: the default 1024 gives 1,073,741,824 bytes per file.
    int64_t size = mib << 20;
    const char* base = getenv("TMPDIR");
    // mkdtemp rewrites the trailing XXXXXX inside dir's own buffer, so dir afterwards names the
    // directory it made.
    std::string dir = std::string(base && *base ? base : "/tmp") + "/varnel-bench-XXXXXX";
    if (!mkdtemp(&dir[0])) {
        perror("mkdtemp");
        return 1;
    }
    std::string ascii = dir + "/ascii.txt";
    std::string mixed = dir + "/utf8.txt";
    auto cleanup = [&] {
        unlink(ascii.c_str());
        unlink(mixed.c_str());
        rmdir(dir.c_str());
    };
    printf("foundation: making %lld MiB ASCII and UTF-8 files in %s\n", static_cast<long long>(mib),
           dir.c_str());
    if (!writeTextFile(ascii, size, false) || !writeTextFile(mixed, size, true)) {
        perror("writing the data");
        cleanup();
        return 1;
    }
    // Warm the page cache for both files.
    if (timeWc(ascii).wall < 0 || timeWc(mixed).wall < 0) {
        fprintf(stderr, "foundation: wc -l failed\n");
        cleanup();
        return 1;
    }

    // Taken after writing and warming, so the base already holds that setup; VmRSS and VmHWM are
    // both in KiB.
    long baseRss = statusField("VmRSS");
    // Reset right before the timed reads so VmHWM afterwards reflects only them and wc's runs,
    // which add nothing to this process.
    resetPeak();
    const int runs = 3;
    int64_t asciiLines = 0, mixedLines = 0;
    Timing wcAscii = best(runs, [&] { return timeWc(ascii); });
    Timing ourAscii = best(runs, [&] { return readLines(ascii, asciiLines); });
    Timing wcMixed = best(runs, [&] { return timeWc(mixed); });
    Timing ourMixed = best(runs, [&] { return readLines(mixed, mixedLines); });
    uint64_t sumForward = 0, sumBackward = 0;
    Timing forward = best(runs, [&] { return readBytes(ascii, false, sumForward); });
    Timing backward = best(runs, [&] { return readBytes(ascii, true, sumBackward); });
    // Read before cleanup, while the process still holds whatever the reads left mapped.
    long peak = statusField("VmHWM");
    cleanup();

    // The two byteAt passes read the same bytes, so unequal sums mean byteAt returned different
    // data in one direction.
    if (wcAscii.wall < 0 || wcMixed.wall < 0 || ourAscii.wall < 0 || ourMixed.wall < 0 ||
        forward.wall < 0 || backward.wall < 0 || sumForward != sumBackward) {
        fprintf(stderr, "foundation: a read failed\n");
        return 1;
    }
    // Decimal megabytes for the MB/s figure, unlike the MiB used for the file size.
    double mb = static_cast<double>(size) / 1e6;
    auto report = [&](const char* what, const Timing& ours, int64_t lines, const Timing& wc,
                      double target) {
        printf("%s readLine %.3f s (%.0f MB/s, %lld lines), wc -l %.3f s: ratio %.2f "
               "(target <= %g: %s); processor time %.3f s vs %.3f s: ratio %.2f\n",
               what, ours.wall, mb / ours.wall, static_cast<long long>(lines), wc.wall,
               ours.wall / wc.wall, target, verdict(ours.wall / wc.wall, target), ours.cpu, wc.cpu,
               ours.cpu / wc.cpu);
    };
    report("ASCII lines:", ourAscii, asciiLines, wcAscii, 4);
    report("UTF-8 lines:", ourMixed, mixedLines, wcMixed, 5);
    printf("byteAt:       backward %.3f s, forward %.3f s: ratio %.2f (target <= 1.5: %s); "
           "processor time %.3f s vs %.3f s\n",
           backward.wall, forward.wall, backward.wall / forward.wall,
           verdict(backward.wall / forward.wall, 1.5), backward.cpu, forward.cpu);
    // Example: peak 10,240 KiB over a base of 4,096 KiB gives +6.00 MiB.
    double peakMiB = static_cast<double>(peak - baseRss) / 1024.0;
    printf("memory:       peak %ld KiB over a base of %ld KiB: +%.2f MiB (target < 8: %s)\n", peak,
           baseRss, peakMiB, peakMiB < 8 ? "met" : "MISSED");
    double load[3] = {0, 0, 0};
    // getloadavg returns how many samples it filled; only the one-minute figure is printed.
    if (getloadavg(load, 3) > 0)
        printf("load average during the run: %.2f (wall-time ratios suffer on a busy machine)\n",
               load[0]);
    return 0;
}
