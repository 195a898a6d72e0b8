// Copies, moves and deletes with the program's file engines on a headless
// console, the progress window shown as it would be; the companion script
// times the same work done by cp, mv and rm.
//
//   bench-fileops make-file PATH MIB          one file of MIB mebibytes
//   bench-fileops make-tree DIR FILES DIRS MINKIB MAXKIB
//                                             FILES files of MINKIB..MAXKIB
//                                             KiB spread over DIRS directories
//   bench-fileops copy SRC DST                copies SRC (file or tree) to DST
//   bench-fileops move SRC DST                moves SRC to DST
//   bench-fileops move-all SRC DST            moves every entry of SRC into the
//                                             directory DST, as a move of all
//                                             the tagged entries of a panel does
//   bench-fileops delete DIR                  deletes the tree DIR
#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/HeadlessWindow.h"
#include "fileops/CopyEngine.h"
#include "fileops/CopyProgress.h"
#include "fileops/DeleteEngine.h"
#include "fileops/DescriptionFiles.h"
#include "fileops/DirectoryNames.h"
#include "fileops/OperationState.h"
#include "fileops/SizeCounter.h"
#include "foundation/FileNameCodec.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

int writeFile(const std::string& path, size_t bytes, char fill) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        std::perror(path.c_str());
        return 1;
    }
    std::vector<char> block(1 << 20, fill);
    while (bytes > 0) {
        size_t n = bytes < block.size() ? bytes : block.size();
        if (write(fd, block.data(), n) != static_cast<ssize_t>(n)) {
            std::perror(path.c_str());
            close(fd);
            return 1;
        }
        bytes -= n;
    }
    return close(fd);
}

int makeTree(const std::string& root, int files, int dirs, int minKiB, int maxKiB) {
    if (mkdir(root.c_str(), 0755) != 0) {
        std::perror(root.c_str());
        return 1;
    }
    for (int d = 0; d < dirs; ++d) {
        std::string dir = root + "/dir" + std::to_string(d);
        if (mkdir(dir.c_str(), 0755) != 0) return 1;
    }
    unsigned seed = 12345;
    for (int i = 0; i < files; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int kib =
            maxKiB > minKiB ? minKiB + int((seed >> 8) % unsigned(maxKiB - minKiB + 1)) : minKiB;
        std::string path = root + "/dir" + std::to_string(i % dirs) + "/file" + std::to_string(i);
        if (writeFile(path, size_t(kib) * 1024, char('a' + i % 26))) return 1;
    }
    return 0;
}

// The console the engines draw their windows on; nothing is shown anywhere.
struct HeadlessConsole {
    HeadlessConsole() {
        resetColours();
        auto window = std::make_unique<HeadlessWindow>(console);
        console.setWindow(std::move(window));
        console.resize(80, 25);
        CConsole::setCurrent(&console);
    }
    ~HeadlessConsole() { CConsole::setCurrent(nullptr); }
    CConsole console;
};

int run(const char* what, const std::string& from, const std::string& to) {
    HeadlessConsole screen;
    CopyProgress progress;
    DescriptionFiles descriptions;
    DeleteEngine deleter(descriptions);
    deleter.setConfirmations(7);
    CopyEngine engine(progress, descriptions, deleter);
    const Westring source = fileNameToWide(from.c_str());
    const Westring destination = fileNameToWide(to.c_str());
    RunningOperation running;
    const double start = CopyProgress::now();
    int result;
    if (std::strcmp(what, "delete") == 0) {
        result = deleter.deleteDirectory(source);
        deleter.closeWindow();
    } else if (std::strcmp(what, "move") == 0) {
        result = engine.moveEntry(source, destination, 1, 1);
    } else if (std::strcmp(what, "move-all") == 0) {
        DirectoryNames names;
        result = names.read(from);
        const int count = static_cast<int>(names.items().size());
        for (int i = 0; i < count && result == 0; ++i) {
            const std::string& name = names.items()[i].name;
            result = engine.moveEntry(fileNameToWide((from + "/" + name).c_str()),
                                      fileNameToWide((to + "/" + name).c_str()), i + 1, count);
        }
    } else {
        uint64_t total = 0;
        SizeCounter::add(source, total);
        progress.start(total);
        result = engine.copyEntry(source, destination, 1, 1);
        if (progress.done() != total) {
            std::fprintf(stderr, "copied %llu of %llu bytes\n", (unsigned long long)progress.done(),
                         (unsigned long long)total);
            result = 1;
        }
    }
    progress.close();
    // The operation alone, as a user of the running program waits for it.
    std::printf("operation_seconds %.6f\n", CopyProgress::now() - start);
    if (result != 0) std::fprintf(stderr, "%s failed: %d\n", what, result);
    return result == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "make-file") == 0)
        return writeFile(argv[2], size_t(std::atol(argv[3])) << 20, 'x');
    if (argc >= 7 && std::strcmp(argv[1], "make-tree") == 0)
        return makeTree(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                        std::atoi(argv[6]));
    if (argc >= 3 && std::strcmp(argv[1], "delete") == 0) return run("delete", argv[2], "");
    if (argc >= 4 && (std::strcmp(argv[1], "copy") == 0 || std::strcmp(argv[1], "move") == 0 ||
                      std::strcmp(argv[1], "move-all") == 0))
        return run(argv[1], argv[2], argv[3]);
    std::fprintf(stderr,
                 "usage: bench-fileops make-file|make-tree|copy|move|move-all|delete ...\n");
    return 2;
}
