// Reads large text files through the foundation's file classes and times
// them against `wc -l` on the same files in the same run, page cache warm:
//   1. every line of an ASCII file with TextFileReader::readLine (target: at
//      most 4 x wc's wall time);
//   2. the same for a file of mixed UTF-8 lines (target: at most 6 x);
//   3. the ASCII file byte by byte backwards with BlockCacheFile::byteAt
//      against forwards (target: at most 1.5 x);
//   4. peak resident memory of those reads above the process's base
//      (target: under 8 MiB).
// Usage: bench-foundation [size-in-MiB] (default 1024). The data lives in a
// private temporary directory that is removed at the end.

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
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

double now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A small deterministic generator, so every run writes the same files.
struct Random {
    uint64_t state = 0x9E3779B97F4A7C15ULL;
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<uint32_t>(state);
    }
    uint32_t below(uint32_t n) { return next() % n; }
};

const char* const kWords[] = {"the",   "file",  "panel", "viewer", "editor", "copy",
                              "move",  "line",  "text",  "block",  "cache",  "read",
                              "ahead", "owner", "group", "size",   "date",   "archive"};
const char* const kWide[] = {"\xC3\xA9t\xC3\xA9",  "stra\xC3\x9F" "e", "\xE2\x82\xAC",
                             "\xD0\xBF\xD1\x80\xD0\xB8", "\xE6\x96\x87\xE4\xBB\xB6",
                             "\xF0\x9F\x93\x81",   "na\xC3\xAFve",      "\xCE\xB1\xCE\xB2"};

void appendLine(std::string& out, Random& random, bool mixed) {
    int words = 3 + static_cast<int>(random.below(14));
    for (int w = 0; w < words; ++w) {
        if (w)
            out += ' ';
        if (mixed && random.below(3) == 0)
            out += kWide[random.below(sizeof kWide / sizeof *kWide)];
        else
            out += kWords[random.below(sizeof kWords / sizeof *kWords)];
    }
    out += '\n';
}

bool writeTextFile(const std::string& path, int64_t size, bool mixed) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    Random random;
    std::string chunk;
    int64_t written = 0;
    while (written < size) {
        chunk.clear();
        while (chunk.size() < (1u << 20))
            appendLine(chunk, random, mixed);
        size_t n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(chunk.size()),
                                                         size - written));
        if (write(fd, chunk.data(), n) != static_cast<ssize_t>(n)) {
            close(fd);
            return false;
        }
        written += static_cast<int64_t>(n);
    }
    return close(fd) == 0;
}

// Wall time of `wc -l path` with its output thrown away; -1 on failure.
double timeWc(const std::string& path) {
    double start = now();
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execlp("wc", "wc", "-l", path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return now() - start;
}

long statusField(const char* name) {
    FILE* f = fopen("/proc/self/status", "r");
    if (!f)
        return -1;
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
        if (write(fd, "5", 1) != 1)
            perror("clear_refs");
        close(fd);
    }
}

struct LineResult {
    double seconds = -1;
    int64_t lines = 0;
};

LineResult readLines(const std::string& path) {
    LineResult result;
    TextFileReader reader;
    double start = now();
    if (reader.open(FileNameCodec::toWide(path.c_str())) != 0)
        return result;
    int length;
    while (reader.readLine(length))
        ++result.lines;
    reader.close();
    result.seconds = now() - start;
    return result;
}

// Sums every byte forwards or backwards; the sum keeps the loop honest.
double readBytes(const std::string& path, bool backwards, uint64_t& sum) {
    BlockCacheFile file;
    double start = now();
    if (file.open(FileNameCodec::toWide(path.c_str())) != 0)
        return -1;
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
    return now() - start;
}

template <class F> double best(int runs, F f) {
    double result = -1;
    for (int i = 0; i < runs; ++i) {
        double t = f();
        if (t < 0)
            return -1;
        if (result < 0 || t < result)
            result = t;
    }
    return result;
}

const char* verdict(double ratio, double target) {
    return ratio <= target ? "met" : "MISSED";
}

} // namespace

int main(int argc, char** argv) {
    int64_t mib = argc > 1 ? atoll(argv[1]) : 1024;
    if (mib <= 0) {
        fprintf(stderr, "usage: %s [size-in-MiB]\n", argv[0]);
        return 2;
    }
    int64_t size = mib << 20;
    const char* base = getenv("TMPDIR");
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
    if (timeWc(ascii) < 0 || timeWc(mixed) < 0) {
        fprintf(stderr, "foundation: wc -l failed\n");
        cleanup();
        return 1;
    }

    long baseRss = statusField("VmRSS");
    resetPeak();
    const int runs = 3;
    double wcAscii = best(runs, [&] { return timeWc(ascii); });
    LineResult oursAscii;
    double ourAscii = best(runs, [&] {
        oursAscii = readLines(ascii);
        return oursAscii.seconds;
    });
    double wcMixed = best(runs, [&] { return timeWc(mixed); });
    LineResult oursMixed;
    double ourMixed = best(runs, [&] {
        oursMixed = readLines(mixed);
        return oursMixed.seconds;
    });
    uint64_t sumForward = 0, sumBackward = 0;
    double forward = best(runs, [&] { return readBytes(ascii, false, sumForward); });
    double backward = best(runs, [&] { return readBytes(ascii, true, sumBackward); });
    long peak = statusField("VmHWM");
    cleanup();

    if (ourAscii < 0 || ourMixed < 0 || forward < 0 || backward < 0 || sumForward != sumBackward) {
        fprintf(stderr, "foundation: a read failed\n");
        return 1;
    }
    double mb = static_cast<double>(size) / 1e6;
    printf("ASCII lines:  readLine %.3f s (%.0f MB/s, %lld lines), wc -l %.3f s, ratio %.2f "
           "(target <= 4: %s)\n",
           ourAscii, mb / ourAscii, static_cast<long long>(oursAscii.lines), wcAscii,
           ourAscii / wcAscii, verdict(ourAscii / wcAscii, 4));
    printf("UTF-8 lines:  readLine %.3f s (%.0f MB/s, %lld lines), wc -l %.3f s, ratio %.2f "
           "(target <= 6: %s)\n",
           ourMixed, mb / ourMixed, static_cast<long long>(oursMixed.lines), wcMixed,
           ourMixed / wcMixed, verdict(ourMixed / wcMixed, 6));
    printf("byteAt:       backward %.3f s, forward %.3f s, ratio %.2f (target <= 1.5: %s)\n",
           backward, forward, backward / forward, verdict(backward / forward, 1.5));
    double peakMiB = static_cast<double>(peak - baseRss) / 1024.0;
    printf("memory:       peak %ld KiB over a base of %ld KiB: +%.2f MiB (target < 8: %s)\n", peak,
           baseRss, peakMiB, peakMiB < 8 ? "met" : "MISSED");
    return 0;
}
