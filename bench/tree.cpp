// Directory tree benchmarks, called by tree.sh:
//   bench-tree scan DIR [RUNS]   full tree scan of DIR; prints the best time
//   bench-tree size DIR [RUNS]   directory size of DIR; prints the best time
// Each prints "<what>_seconds <best>" and the counts it found, so the
// script can check them against find and du.
#include "panels/CTree.h"
#include "panels/CTreeScanner.h"
#include "panels/DirSizeWalker.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

int scan(const char* directory, int runs) {
    double best = 1e9;
    int nodes = 0;
    for (int i = 0; i < runs; ++i) {
        CTree tree(Westring::fromUtf8(directory));
        auto start = std::chrono::steady_clock::now();
        if (!CTreeScanner::scan(tree, nullptr)) return 1;
        double took = seconds(start);
        if (took < best) best = took;
        nodes = tree.nodeCount();
    }
    std::printf("scan_seconds %.4f\nscan_directories %d\n", best, nodes);
    return 0;
}

int size(const char* directory, int runs) {
    double best = 1e9;
    long long total = 0;
    unsigned long long files = 0;
    for (int i = 0; i < runs; ++i) {
        DirSizeWalker walker(nullptr);
        auto start = std::chrono::steady_clock::now();
        total = walker.walk(Westring::fromUtf8(directory));
        double took = seconds(start);
        if (took < best) best = took;
        files = walker.files.load();
    }
    std::printf("size_seconds %.4f\nsize_bytes %lld\nsize_files %llu\n", best, total, files);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    int runs = argc >= 4 ? std::atoi(argv[3]) : 3;
    if (runs < 1) runs = 1;
    if (argc >= 3 && std::strcmp(argv[1], "scan") == 0) return scan(argv[2], runs);
    if (argc >= 3 && std::strcmp(argv[1], "size") == 0) return size(argv[2], runs);
    std::fprintf(stderr, "usage: bench-tree scan|size DIR [RUNS]\n");
    return 2;
}
