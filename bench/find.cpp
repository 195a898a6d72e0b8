// Times file find against the tools a user would otherwise use, page cache
// warm, best of several runs (bench/find.sh picks the data):
//   names DIR PATTERN   name search over DIR, against `find DIR -name PATTERN`;
//                       target at most 2 x;
//   content DIR TEXT    content search for an absent text in every file under
//                       DIR, against `grep -rl TEXT DIR` (case-sensitive) and
//                       `grep -rli` (case-insensitive); target at most 2 x;
//   keys DIR TEXT       the find dialog on a headless console while a content
//                       search runs: how long a key takes from being queued
//                       until the dialog has handled it (target: within
//                       50 ms, every key).

#include "bench/BenchProcess.h"
#include "console/CConsole.h"
#include "console/HeadlessWindow.h"
#include "console/KeyCodes.h"
#include "find/FFEntryStore.h"
#include "find/FindDialog.h"
#include "find/FindSearch.h"
#include "find/FindState.h"
#include "foundation/FileNameCodec.h"
#include "panels/PanelNavigation.h"
#include "panels/TPanel.h"
#include "shell/Settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRounds = 3;

Timing timeSearch(const FindQuery& query, int& found) {
    Timing best;
    for (int round = 0; round < kRounds; ++round) {
        FFEntryStore store;
        FindSearch search(store);
        const double start = now(), cpu = processorTime();
        search.run(query);
        best.keepBest(now() - start, processorTime() - cpu);
        found = store.count();
    }
    return best;
}

void report(const std::string& what, const Timing& ours, const Timing& theirs, const char* tool) {
    std::printf("%-40s ours %7.3f s wall %7.3f s cpu | %-9s %7.3f s wall %7.3f s cpu | ratio %5.2f "
                "wall %5.2f cpu\n",
                what.c_str(), ours.wall, ours.cpu, tool, theirs.wall, theirs.cpu,
                ours.wall / theirs.wall, ours.cpu / theirs.cpu);
}

int benchNames(const char* dir, const char* pattern) {
    FindQuery query;
    query.start = FileNameCodec::toWide(dir);
    query.expression = FileNameCodec::toWide(pattern);
    query.hidden = true; // find looks at every name
    int found = 0;
    const Timing ours = timeSearch(query, found);
    const Timing theirs = timeProgram({"find", dir, "-name", pattern}, kRounds, 2);
    report(std::string("names ") + pattern + " (" + std::to_string(found) + " found)", ours, theirs,
           "find");
    return 0;
}

int benchContent(const char* dir, const char* text) {
    FindQuery query;
    query.start = FileNameCodec::toWide(dir);
    query.expression = L"*";
    query.text = FileNameCodec::toWide(text);
    query.hidden = true;
    int found = 0;
    query.caseSensitive = true;
    report(std::string("content, case-sensitive"), timeSearch(query, found),
           timeProgram({"grep", "-rl", text, dir}, kRounds, 2), "grep -rl");
    query.caseSensitive = false;
    report(std::string("content, any case"), timeSearch(query, found),
           timeProgram({"grep", "-rli", text, dir}, kRounds, 2), "grep -rli");
    return 0;
}

// The dialog runs on this thread; a driver thread starts the search, then
// queues Ctrl-Shift-F (a command that ends the dialog's event loop and comes
// straight back) every 20 ms and times each until the dialog waits again.
int benchKeys(const char* dir, const char* text) {
    CConsole console;
    console.setWindow(std::make_unique<HeadlessWindow>(console));
    CConsole::setCurrent(&console);
    settings().FFRootSearch = false;
    settings().Hidden = true;
    FindState::shared().expression = L"*";
    FindState::shared().text = FileNameCodec::toWide(text);
    TPanel panel, other;
    PanelNavigation::changeDirectory(panel, FileNameCodec::toWide(dir));
    FindDialog dialog(panel, other);
    std::vector<double> latencies;
    bool stillSearching = true;
    std::thread driver([&] {
        auto push = [&](uint32_t code) { console.postKey(code, 0, 0); };
        push(kbEnter);
        while (!dialog.searchActive())
            usleep(1000);
        for (int i = 0; i < 100 && dialog.searchActive(); ++i) {
            usleep(20000);
            const int before = dialog.waits();
            const double start = now();
            push(kbCtrlShiftF);
            while (dialog.waits() == before)
                usleep(100);
            latencies.push_back(now() - start);
        }
        stillSearching = dialog.searchActive();
        push(kbEsc); // stops the search
        while (dialog.searchActive())
            usleep(1000);
        push(kbEsc); // leaves
    });
    dialog.run(false);
    driver.join();
    CConsole::setCurrent(nullptr);
    if (latencies.empty()) return 1;
    std::sort(latencies.begin(), latencies.end());
    std::printf("key latency during a search (%zu keys%s): median %.2f ms, worst %.2f ms\n",
                latencies.size(), stillSearching ? "" : ", search ended before the last",
                latencies[latencies.size() / 2] * 1e3, latencies.back() * 1e3);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    setlocale(LC_ALL, "");
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "names" && argc == 4) return benchNames(argv[2], argv[3]);
    if (mode == "content" && argc == 4) return benchContent(argv[2], argv[3]);
    if (mode == "keys" && argc == 4) return benchKeys(argv[2], argv[3]);
    std::fprintf(stderr,
                 "usage: bench-find names DIR PATTERN | content DIR TEXT | keys DIR TEXT\n");
    return 2;
}
