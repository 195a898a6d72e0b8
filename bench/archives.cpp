// Lists large archives the way a panel does (read the listing, sort it, read
// the root level) and reports the time and memory it takes; the companion
// script compares it with `unzip -l`, `tar tf` and `bsdtar -tf`.
//
//   bench-archives make DIR COUNT     makes COUNT small files below DIR
//   bench-archives list FILE ROUNDS   best of ROUNDS listings, peak memory
#include "archives/CArchive.h"
#include "bench/BenchProcess.h"
#include "foundation/Westring.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

// 100 files to a directory, directories two levels deep.
int make(const std::string& dir, int count) {
    for (int i = 0; i < count; ++i) {
        char sub[64], name[128];
        std::snprintf(sub, sizeof sub, "%s/d%02d/e%03d", dir.c_str(), i / 10000, (i / 100) % 100);
        if (i % 100 == 0) {
            std::string first = sub;
            mkdir(first.substr(0, first.rfind('/')).c_str(), 0755);
            mkdir(sub, 0755);
        }
        std::snprintf(name, sizeof name, "%s/member-%06d.txt", sub, i);
        FILE* file = std::fopen(name, "w");
        if (!file) {
            std::perror(name);
            return 1;
        }
        std::fprintf(file, "%d\n", i);
        std::fclose(file);
    }
    return 0;
}

int list(const char* path, int rounds) {
    long base = statusKiB("VmRSS:");
    double best = 1e9;
    int members = 0, shown = 0;
    for (int round = 0; round < rounds; ++round) {
        double start = now();
        CArchive archive;
        int result = archive.open(Westring::fromUtf8(path));
        if (result != 0) {
            std::fprintf(stderr, "%s: cannot list (%d)\n", path, result);
            return 1;
        }
        entry* e = nullptr;
        shown = 0;
        for (int code = archive.findFirst(L"", e); code == 0; code = archive.findNext(e)) {
            delete e;
            ++shown;
        }
        double took = now() - start;
        if (took < best) best = took;
        members = archive.entries().count();
    }
    std::printf("members %d\nroot_entries %d\nlist_seconds %.6f\npeak_mib_above_base %.1f\n",
                members, shown, best, double(statusKiB("VmHWM:") - base) / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, ""); // as the program does: names in the locale's character set
    if (argc == 4 && std::strcmp(argv[1], "make") == 0) return make(argv[2], std::atoi(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "list") == 0) return list(argv[2], std::atoi(argv[3]));
    std::fprintf(stderr, "usage: bench-archives make DIR COUNT | list FILE ROUNDS\n");
    return 2;
}
