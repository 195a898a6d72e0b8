// Times the internal viewer against the tools a user would otherwise use, on
// files that bench/viewer.sh makes, page cache warm, best of several runs:
//   end FILE...       open the file and press End (in process, and as a whole
//                     process of this program), against `tail -n 50 FILE`;
//                     target at most 2 x, and independent of the file's size;
//   bytes FILE TEXT   forward case-insensitive byte search (code page
//                     display) for an absent text, against `grep -c -i -F`;
//                     target at most 2 x;
//   chars FILE TEXT   forward case-insensitive character search in a UTF-8
//                     file, against `grep -c -i -F`; target at most 4 x;
//   paint FILE        one-row scrolls of the wrapped display on a headless
//                     80 x 25 console: cells painted per scroll (target: one
//                     row, 80).
// `end-once FILE` is the whole-process form the end benchmark times.

#include "bench/BenchProcess.h"
#include "console/CConsole.h"
#include "console/HeadlessWindow.h"
#include "foundation/CodePage.h"
#include "foundation/FileNameCodec.h"
#include "shell/Settings.h"
#include "viewer/ByteSearch.h"
#include "viewer/CharacterSearch.h"
#include "viewer/FileViewer.h"
#include "viewer/ViewerSearch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRounds = 5;

// A headless console for the viewer to draw on.
struct Screen {
    CConsole console;
    HeadlessWindow* window;
    Screen() {
        auto w = std::make_unique<HeadlessWindow>(console);
        window = w.get();
        console.setWindow(std::move(w));
        CConsole::setCurrent(&console);
    }
    ~Screen() { CConsole::setCurrent(nullptr); }
};

Westring wide(const char* path) {
    return FileNameCodec::toWide(path);
}

bool openAndEnd(Screen& screen, const char* path) {
    FileViewer viewer(screen.console);
    if (viewer.openForViewing(wide(path)) != 0) return false;
    viewer.drawAll();
    viewer.goEnd();
    viewer.drawTitle();
    return viewer.endOnScreen();
}

void report(const char* what, const Timing& ours, const Timing& theirs, const char* tool) {
    std::printf("%-44s ours %8.4f s wall %8.4f s cpu | %s %8.4f s wall %8.4f s cpu | ratio %5.2f "
                "wall %5.2f cpu\n",
                what, ours.wall, ours.cpu, tool, theirs.wall, theirs.cpu, ours.wall / theirs.wall,
                ours.cpu / theirs.cpu);
}

int benchEnd(const char* self, int count, char** files) {
    Screen screen;
    for (int i = 0; i < count; ++i) {
        const char* path = files[i];
        Timing ours;
        for (int round = 0; round < kRounds * 4; ++round) {
            const double start = now(), cpu = processorTime();
            if (!openAndEnd(screen, path)) return 1;
            ours.keepBest(now() - start, processorTime() - cpu);
        }
        const Timing whole = timeProgram({self, "end-once", path}, kRounds * 4, 1);
        const Timing tail = timeProgram({"tail", "-n", "50", path}, kRounds * 4, 1);
        std::string label = std::string("End in ") + path;
        if (label.size() > 30) label = "End in ..." + label.substr(label.size() - 20);
        report((label + " (in process)").c_str(), ours, tail, "tail -n 50");
        report((label + " (whole process)").c_str(), whole, tail, "tail -n 50");
    }
    return 0;
}

int benchSearch(const char* path, const char* text, bool bytes) {
    Screen screen;
    FileViewer viewer(screen.console);
    if (viewer.openForViewing(wide(path)) != 0) return 1;
    if (bytes) viewer.setEncoding(EncodingCodePage);
    const Westring pattern = Westring::fromUtf8(text);
    Timing ours;
    for (int round = 0; round < kRounds; ++round) {
        const double start = now(), cpu = processorTime();
        int64_t found;
        if (bytes) {
            unsigned char fold[256];
            ByteSearch::buildFoldTable(viewer.codePage(), fold);
            ByteSearch search(CodePage::fromWide(viewer.codePage(), pattern), fold, nullptr);
            found = search.forward(viewer, 0);
        } else {
            CharacterSearch search(pattern, false, false);
            int64_t end = 0;
            found = search.forward(viewer, 0, end);
        }
        if (found != -1) {
            std::fprintf(stderr, "the text was found at %lld\n", static_cast<long long>(found));
            return 1;
        }
        ours.keepBest(now() - start, processorTime() - cpu);
    }
    const Timing grep = timeProgram({"grep", "-c", "-i", "-F", text, path}, kRounds, 1);
    report(bytes ? "byte search, case-insensitive" : "character search (UTF-8), case-insensitive",
           ours, grep, "grep -c -i -F");
    return 0;
}

int benchPaint(const char* path) {
    Screen screen;
    settings().ViewerWrap = true;
    FileViewer viewer(screen.console);
    if (viewer.openForViewing(wide(path)) != 0) return 1;
    viewer.drawAll();
    constexpr int kScrolls = 2000;
    screen.window->resetCounts();
    for (int i = 0; i < kScrolls; ++i)
        viewer.scrollDown();
    const double cells = static_cast<double>(screen.window->paintedCellCount()) / kScrolls;
    std::printf(
        "wrapped one-row scroll: %.1f cells painted per scroll (%.2f rows of %d), %.2f paints\n",
        cells, cells / screen.console.columns(), screen.console.columns(),
        static_cast<double>(screen.window->paintCount()) / kScrolls);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "end") == 0) return benchEnd(argv[0], argc - 2, argv + 2);
    if (argc == 3 && std::strcmp(argv[1], "end-once") == 0) {
        Screen screen;
        return openAndEnd(screen, argv[2]) ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "bytes") == 0) return benchSearch(argv[2], argv[3], true);
    if (argc == 4 && std::strcmp(argv[1], "chars") == 0)
        return benchSearch(argv[2], argv[3], false);
    if (argc == 3 && std::strcmp(argv[1], "paint") == 0) return benchPaint(argv[2]);
    std::fprintf(stderr, "usage: %s end FILE... | bytes FILE TEXT | chars FILE TEXT | paint FILE\n",
                 argv[0]);
    return 1;
}
