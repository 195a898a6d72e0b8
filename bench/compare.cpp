// Compares two directories by contents the way Ctrl-K does (both panels
// read, every pair of files of the same name and size compared chunk by
// chunk, the "Comparing" window drawn on a headless console); the companion
// script times `diff -rq` on the same directories.
//
//   bench-compare make DIR FILES MIB    FILES files of pseudo-random bytes,
//                                       MIB mebibytes in all, sizes varying
//   bench-compare compare A B           compares A with B, prints the time
//                                       and the number of tagged files
#include "bench/BenchClock.h"
#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/HeadlessWindow.h"
#include "panels/DirectoryCompare.h"
#include "panels/FileContentCompare.h"
#include "panels/PanelGeometry.h"
#include "panels/PanelReader.h"
#include "panels/TPanel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

int writeFile(const std::string& path, size_t bytes, std::mt19937_64& random) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        std::perror(path.c_str());
        return 1;
    }
    std::vector<uint64_t> block((1 << 20) / sizeof(uint64_t));
    while (bytes > 0) {
        for (uint64_t& word : block)
            word = random();
        size_t n = std::min(bytes, block.size() * sizeof(uint64_t));
        if (write(fd, block.data(), n) != static_cast<ssize_t>(n)) {
            std::perror(path.c_str());
            close(fd);
            return 1;
        }
        bytes -= n;
    }
    return close(fd);
}

// Sizes from a quarter to one and three quarters of the mean, summing to
// about `mib` MiB.
int make(const std::string& dir, int files, int mib) {
    std::mt19937_64 random(12345);
    const size_t mean = (size_t(mib) << 20) / size_t(files);
    for (int i = 0; i < files; ++i) {
        const size_t size = mean / 4 + random() % (mean * 3 / 2 + 1);
        char name[32];
        std::snprintf(name, sizeof name, "/file-%05d.dat", i);
        if (writeFile(dir + name, size, random) != 0) return 1;
    }
    return 0;
}

// The console the compare window is drawn on; nothing is shown anywhere.
struct HeadlessConsole {
    HeadlessConsole() {
        resetColours();
        console.setWindow(std::make_unique<HeadlessWindow>(console));
        console.resize(80, 25);
        CConsole::setCurrent(&console);
        PanelGeometry::set(80, 25, false);
    }
    ~HeadlessConsole() { CConsole::setCurrent(nullptr); }
    CConsole console;
};

int compare(const char* first, const char* second) {
    HeadlessConsole screen;
    const double start = now();
    TPanel a(0), b(1);
    a.other = &b;
    b.other = &a;
    a.path = Westring::fromUtf8(first);
    b.path = Westring::fromUtf8(second);
    PanelReader::read(a);
    PanelReader::read(b);
    CompareOptions options;
    options.dateMode = CompareOptions::kIgnoreDate;
    options.sizeMode = CompareOptions::kIgnoreSize;
    options.unmatched = false;
    options.contents = true;
    FileContentCompare contents;
    const bool completed = DirectoryCompare::run(a, b, options, contents);
    std::printf("compare_seconds %.6f\n", now() - start);
    std::printf("entries %d\n", a.count);
    std::printf("tagged %d\n", a.taggedCount);
    return completed ? 0 : 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "make") == 0)
        return make(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    if (argc == 4 && std::strcmp(argv[1], "compare") == 0) return compare(argv[2], argv[3]);
    std::fprintf(stderr, "usage: %s make DIR FILES MIB | compare A B\n", argv[0]);
    return 1;
}
