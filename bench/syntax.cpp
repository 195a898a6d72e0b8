// Syntax colouring in the viewer and the editor, by the shipped rules, on a
// headless 80 x 25 console (bench/syntax.sh makes the data):
//   make-c PATH MIB      a C source of MIB mebibytes, every line different
//   viewer PATH          End, then PgUp: the bytes coloured before the first
//                        shown line during PgUp (target: at most 4 KiB), and
//                        the time of each
//   editor PATH          jump to the middle line: lines coloured above the
//                        screen (target: at most 1000)
//   scroll PATH          one-row scrolls down and up with and without
//                        colouring: processor time per scroll and the ratio
//                        (target: at most 2 x)
#include "app/SyntaxColourer.h"
#include "console/CConsole.h"
#include "console/HeadlessWindow.h"
#include "editor/Editor.h"
#include "editor/EditorFile.h"
#include "editor/EditorView.h"
#include "foundation/FileNameCodec.h"
#include "shell/ProgramFiles.h"
#include "viewer/FileViewer.h"
#include "viewer/ViewerLines.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct Screen {
    CConsole console;
    Screen() {
        console.setWindow(std::make_unique<HeadlessWindow>(console));
        CConsole::setCurrent(&console);
    }
    ~Screen() { CConsole::setCurrent(nullptr); }
};

// The shipped rules with a colouring log: the lines coloured since the log
// was last cleared (kept only while `keepTexts`).
struct ColouringLog {
    long lines = 0;
    long long characters = 0;
    bool keepTexts = false;
    std::vector<std::wstring> texts;
    void clear() {
        lines = 0;
        characters = 0;
        texts.clear();
    }
};

class CountingColourer : public LineColourer {
public:
    CountingColourer(std::unique_ptr<LineColourer> rules, ColouringLog& log)
        : m_rules(std::move(rules)), m_log(log) {}
    std::unique_ptr<ColourState> startState() const override { return m_rules->startState(); }
    void colourLine(const wchar_t* text, int length, ColourState& state,
                    uint8_t* attributes) const override {
        ++m_log.lines;
        m_log.characters += length + 1; // with its line end
        if (m_log.keepTexts) m_log.texts.emplace_back(text, static_cast<size_t>(length));
        m_rules->colourLine(text, length, state, attributes);
    }

private:
    std::unique_ptr<LineColourer> m_rules;
    ColouringLog& m_log;
};

std::unique_ptr<LineColourer> colourer(const char* path, ColouringLog& log) {
    // The shared rules only: no user copy from the real home directory.
    ProgramFiles::current().setHomeDirectory(L"/nonexistent-varnel-bench-home");
    std::unique_ptr<LineColourer> rules = SyntaxColourer::create(FileNameCodec::toWide(path));
    if (!rules) {
        std::fprintf(stderr, "no syntax rules for %s\n", path);
        std::exit(1);
    }
    return std::make_unique<CountingColourer>(std::move(rules), log);
}

int makeC(const char* path, long mib) {
    FILE* f = std::fopen(path, "wb");
    if (!f) {
        std::perror(path);
        return 1;
    }
    const long long bytes = static_cast<long long>(mib) << 20;
    long long written = 0;
    for (long n = 0; written < bytes; ++n) {
        char block[1024];
        const int size =
            std::snprintf(block, sizeof block,
                          "/* Step %ld of the table: sums the entries\n"
                          "   and keeps the largest of table %ld. */\n"
                          "static int step_%ld(const int *table, size_t count) {\n"
                          "    int best = 0x%lX; // start value %ld\n"
                          "    for (size_t i = %ld; i < count; ++i)\n"
                          "        if (table[i] > best) best = table[i] + %ld;\n"
                          "    printf(\"step %ld: \\\"%%d\\\"\\n\", best);\n"
                          "    return best; /* step %ld */\n"
                          "} /* end of step %ld */\n"
                          "#define STEP_%ld %ld\n",
                          n, n, n, n & 0xFFFF, n, n % 7 + n, n % 97 + n, n, n, n, n, n);
        std::fwrite(block, 1, static_cast<size_t>(size), f);
        written += size;
    }
    return std::fclose(f) == 0 ? 0 : 1;
}

// How far before the first shown line the colouring of the last move
// started: every line of the file is different, so the lines of the 64 KiB
// before the top, by their text, tell where each coloured line lies.
long long rescannedBefore(FileViewer& viewer, const ColouringLog& log) {
    ViewerLines& lines = viewer.lines();
    int64_t top = viewer.lastRowLine();
    for (int row = 1; row < viewer.textRows(); ++row)
        top = lines.previous(top);
    std::map<std::wstring, int64_t> offsets;
    std::vector<wchar_t> text;
    for (int64_t at = lines.startOf(std::max<int64_t>(0, top - 65536)); at < top;) {
        const int64_t next = lines.read(at, text);
        offsets[std::wstring(text.begin(), text.end())] = at;
        at = next;
    }
    int64_t first = top;
    for (const std::wstring& coloured : log.texts) {
        const auto found = offsets.find(coloured);
        if (found != offsets.end()) first = std::min(first, found->second);
    }
    return top - first;
}

// The viewer's End, then PgUp again and again: how far before the first
// shown line each PgUp had to start colouring.
int viewer(const char* path) {
    Screen screen;
    ColouringLog log;
    FileViewer viewer(screen.console);
    if (viewer.openForViewing(FileNameCodec::toWide(path)) != 0) return 1;
    viewer.setColourer(colourer(path, log));
    viewer.drawAll();
    log.clear();
    const double start = cpuSeconds();
    viewer.goEnd();
    std::printf("viewer End: %.3f s cpu, %ld lines (%.1f MiB) coloured\n", cpuSeconds() - start,
                log.lines, static_cast<double>(log.characters) / (1 << 20));

    constexpr int kPages = 300;
    long long most = 0, total = 0;
    long lines = 0;
    double pageTime = 0;
    log.keepTexts = true;
    for (int page = 0; page < kPages; ++page) {
        log.clear();
        const double pageStart = cpuSeconds();
        viewer.pageUp();
        pageTime += cpuSeconds() - pageStart;
        const long long before = rescannedBefore(viewer, log);
        most = std::max(most, before);
        total += before;
        lines += log.lines;
    }
    std::printf("viewer PgUp x %d from the end: %.1f us cpu and %.1f lines coloured each; bytes "
                "re-scanned before the first shown line: at most %lld, mean %.0f (target at most "
                "4096)\n",
                kPages, pageTime / kPages * 1e6, static_cast<double>(lines) / kPages, most,
                static_cast<double>(total) / kPages);
    return 0;
}

int editor(const char* path) {
    Screen screen;
    ColouringLog log;
    VNEditor::Editor editor(screen.console);
    editor.fileName = FileNameCodec::toWide(path);
    if (VNEditor::EditorFile::load(editor, editor.fileName, {}) != 0) return 1;
    editor.colourer = colourer(path, log);
    VNEditor::EditorView::draw(editor);
    log.clear();
    const double start = cpuSeconds();
    editor.cursor.line = editor.text.lineCount() / 2;
    editor.cursor.column = 0;
    VNEditor::EditorView::draw(editor);
    const long above = log.lines - editor.textRows();
    std::printf("editor jump to line %d of %d: %.6f s cpu, %ld lines coloured, %ld above the "
                "screen (target at most 1000)\n",
                editor.cursor.line + 1, editor.text.lineCount(), cpuSeconds() - start, log.lines,
                above);
    return 0;
}

// Processor time of `count` one-row scrolls down from the second screen and
// as many back up.
void scrolls(FileViewer& viewer, int count, double& down, double& up) {
    viewer.goHome();
    viewer.pageDown();
    double start = cpuSeconds();
    for (int i = 0; i < count; ++i)
        viewer.scrollDown();
    down = (cpuSeconds() - start) / count;
    start = cpuSeconds();
    for (int i = 0; i < count; ++i)
        viewer.scrollUp();
    up = (cpuSeconds() - start) / count;
}

int scroll(const char* path) {
    Screen screen;
    ColouringLog log;
    FileViewer viewer(screen.console);
    if (viewer.openForViewing(FileNameCodec::toWide(path)) != 0) return 1;
    viewer.drawAll();
    constexpr int kScrolls = 20000;
    double plainDown = 1e9, plainUp = 1e9, colouredDown = 1e9, colouredUp = 1e9;
    for (int round = 0; round < 3; ++round) {
        double down, up;
        viewer.setColourer(nullptr);
        scrolls(viewer, kScrolls, down, up);
        plainDown = std::min(plainDown, down);
        plainUp = std::min(plainUp, up);
        viewer.setColourer(colourer(path, log));
        scrolls(viewer, kScrolls, down, up);
        colouredDown = std::min(colouredDown, down);
        colouredUp = std::min(colouredUp, up);
    }
    std::printf(
        "one-row scroll down: plain %.2f us, coloured %.2f us, ratio %.2f (target at most 2)\n",
        plainDown * 1e6, colouredDown * 1e6, colouredDown / plainDown);
    std::printf(
        "one-row scroll up:   plain %.2f us, coloured %.2f us, ratio %.2f (target at most 2)\n",
        plainUp * 1e6, colouredUp * 1e6, colouredUp / plainUp);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "make-c") == 0) return makeC(argv[2], std::atol(argv[3]));
    if (argc == 3 && std::strcmp(argv[1], "viewer") == 0) return viewer(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "editor") == 0) return editor(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "scroll") == 0) return scroll(argv[2]);
    std::fprintf(stderr, "usage: bench-syntax make-c PATH MIB | viewer|editor|scroll PATH\n");
    return 2;
}
