// The editor's load, save and keystrokes on a headless console, timed from
// inside so only the editor's own work counts; the companion script times wc
// and cp on the same file and prints the ratios.
//
//   bench-editor make-file PATH MIB LINES   UTF-8 text of MIB mebibytes in
//                                           LINES lines (a few non-ASCII
//                                           characters on every line)
//   bench-editor load PATH                  "load SECONDS CPU_SECONDS PEAK_KIB"
//   bench-editor save PATH OUT              loads PATH, saves it as OUT:
//                                           "save SECONDS CPU_SECONDS"
//   bench-editor keys PATH                  loads PATH, then per key (the
//                                           work and the redraw the loop
//                                           does, in CPU time of the thread):
//                                           "KEY mean median p99 max" in
//                                           microseconds
#include "editor/Editor.h"
#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/HeadlessWindow.h"
#include "console/KeyCodes.h"
#include "editor/EditorFile.h"
#include "editor/EditorKeys.h"
#include "editor/EditorView.h"
#include "foundation/FileNameCodec.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// CPU seconds of the process (all its threads): on a shared machine the
// wall time also holds the waits for a processor.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// CPU seconds of this thread: a key's own work.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct HeadlessConsole {
    HeadlessConsole() {
        auto window = std::make_unique<HeadlessWindow>(console);
        console.setWindow(std::move(window));
        CConsole::setCurrent(&console);
    }
    ~HeadlessConsole() { CConsole::setCurrent(nullptr); }
    CConsole console;
};

int makeFile(const char* path, long mib, long lines) {
    FILE* f = std::fopen(path, "wb");
    if (!f) {
        std::perror(path);
        return 1;
    }
    const long bytes = mib << 20;
    const long perLine = bytes / lines;
    // Each line: a number, some text with two two-byte characters, padding.
    std::string base = "caf\xC3\xA9 na\xC3\xAFve text of the benchmark file ";
    for (long i = 0; i < lines; ++i) {
        std::string line = std::to_string(i) + " " + base;
        while (static_cast<long>(line.size()) < perLine - 1)
            line += static_cast<char>('a' + (line.size() % 26));
        line.resize(static_cast<size_t>(perLine - 1));
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), f);
    }
    return std::fclose(f) == 0 ? 0 : 1;
}

bool load(VNEditor::Editor& editor, const char* path) {
    editor.fileName = FileNameCodec::toWide(path);
    return VNEditor::EditorFile::load(editor, editor.fileName, {}) == 0;
}

long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Times `count` presses of one key, each followed by the redraw the loop does.
void timeKey(VNEditor::Editor& editor, const char* label, uint32_t code, int count,
             uint32_t before = 0) {
    std::vector<double> samples;
    for (int i = 0; i < count; ++i) {
        if (before) {
            VNEditor::EditorKeys::handle(editor, before);
            VNEditor::EditorView::draw(editor);
        }
        const double start = threadCpuSeconds();
        VNEditor::EditorKeys::handle(editor, code);
        VNEditor::EditorView::draw(editor);
        samples.push_back((threadCpuSeconds() - start) * 1e6);
    }
    std::sort(samples.begin(), samples.end());
    double total = 0;
    for (double sample : samples)
        total += sample;
    std::printf("%s %.1f %.1f %.1f %.1f\n", label, total / count, samples[samples.size() / 2],
                samples[samples.size() * 99 / 100], samples.back());
}

int keys(VNEditor::Editor& editor) {
    VNEditor::EditorView::draw(editor);
    VNEditor::EditorKeys::handle(editor, kbCtrlPgDn);
    timeKey(editor, "type-at-end", 'x', 2000);
    VNEditor::EditorKeys::handle(editor, kbCtrlPgUp);
    timeKey(editor, "type-at-start", 'x', 2000);
    timeKey(editor, "ctrl-pgdn", kbCtrlPgDn, 200, kbCtrlPgUp);
    timeKey(editor, "enter-at-start", kbEnter, 50, kbCtrlPgUp);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "make-file")
        return makeFile(argv[2], std::atol(argv[3]), std::atol(argv[4]));
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench-editor make-file|load|save|keys PATH ...\n");
        return 2;
    }
    HeadlessConsole screen;
    VNEditor::Editor editor(screen.console);
    const std::string command = argv[1];
    const Clock::time_point start = Clock::now();
    const double cpuStart = cpuSeconds();
    if (!load(editor, argv[2])) {
        std::fprintf(stderr, "cannot load %s\n", argv[2]);
        return 1;
    }
    if (command == "load") {
        std::printf("load %.3f %.3f %ld\n", secondsSince(start), cpuSeconds() - cpuStart,
                    peakKiB());
        return 0;
    }
    if (command == "save" && argc == 4) {
        const Clock::time_point saveStart = Clock::now();
        const double cpuSaveStart = cpuSeconds();
        editor.modified = true;
        const int error = VNEditor::EditorFile::save(editor, FileNameCodec::toWide(argv[3]));
        std::printf("save %.3f %.3f\n", secondsSince(saveStart), cpuSeconds() - cpuSaveStart);
        return error ? 1 : 0;
    }
    if (command == "keys") return keys(editor);
    return 2;
}
