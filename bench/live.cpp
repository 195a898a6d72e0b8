// Panels that follow the file system, called by live.sh. The whole program
// runs on the headless console with its left panel on a scratch directory.
//   bench-live churn SECONDS   another process creates and deletes about
//                              10,000 files a second in the directory while
//                              keys come every 100 ms: re-reads, the
//                              shortest gap between two, key latency and
//                              processor use
//   bench-live touch RUNS      a file made from outside, until its row is on
//                              the screen: median and maximum
#include "BenchClock.h"

#include "app/Application.h"
#include "app/MainLoop.h"
#include "app/ProgramArguments.h"
#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/HeadlessWindow.h"
#include "console/KeyCodes.h"
#include "foundation/Utf8.h"
#include "panels/DirWatch.h"
#include "panels/TPanel.h"
#include "shell/ProgramFiles.h"
#include "shell/Settings.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::string makeTemporary(const char* what) {
    std::string name = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                       "/vn-bench-" + what + "-XXXXXX";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back(0);
    if (!mkdtemp(buffer.data())) std::exit(1);
    return buffer.data();
}

void touchFile(const std::string& path) {
    int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd >= 0) close(fd);
}

// Creates and deletes files in `directory` until killed: 100 of each every
// 10 ms, keeping about 500 present. A process of its own, so its work is
// not counted as ours.
pid_t startChurn(const std::string& directory) {
    pid_t child = fork();
    if (child != 0) return child;
    for (long i = 0;;) {
        double slice = now();
        for (int k = 0; k < 100; ++k, ++i) {
            touchFile(directory + "/churn" + std::to_string(i));
            if (i >= 500) unlink((directory + "/churn" + std::to_string(i - 500)).c_str());
        }
        double left = 0.010 - (now() - slice);
        if (left > 0) usleep(useconds_t(left * 1e6));
    }
}

// The program on a headless console, HOME in a scratch directory.
class Program {
public:
    static constexpr int kColumns = 80, kRows = 25;

    explicit Program(const std::string& directory) : m_home(makeTemporary("home")) {
        setenv("HOME", m_home.c_str(), 1);
        resetColours();
        auto window = std::make_unique<HeadlessWindow>(m_console);
        window->setStarvationLimit(0); // the loop waits for keys that come late
        m_window = window.get();
        m_console.setWindow(std::move(window));
        m_console.resize(kColumns, kRows);
        CConsole::setCurrent(&m_console);
        ProgramFiles::current().setHomeDirectory(Westring::fromUtf8(m_home.c_str()));
        const char* argv[] = {"vn", "-l", directory.c_str(), "-r", m_home.c_str()};
        ProgramArguments arguments;
        arguments.parse(5, argv, Westring::fromUtf8(directory.c_str()));
        m_application = std::make_unique<Application>(m_console);
        m_application->startUp(arguments);
    }
    ~Program() {
        m_application.reset();
        CConsole::setCurrent(nullptr);
        std::filesystem::remove_all(m_home);
    }

    CConsole& console() { return m_console; }
    MainLoop& loop() { return m_application->loop(); }
    TPanel& left() { return m_application->panel(0); }
    // What the window shows (its last paint), read from any thread.
    bool windowShows(const std::string& text) {
        for (int y = 0; y < kRows; ++y) {
            std::string row;
            for (int x = 0; x < kColumns; ++x) {
                char bytes[4];
                const wchar_t c = wchar_t(characterOf(m_window->shownCell(x, y).ch));
                row.append(bytes, size_t(Utf8::encodeChar(c, bytes)));
            }
            if (row.find(text) != std::string::npos) return true;
        }
        return false;
    }

private:
    std::string m_home;
    CConsole m_console;
    HeadlessWindow* m_window; // owned by m_console
    std::unique_ptr<Application> m_application;
};

std::atomic<double> s_handledAt{0};

double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[size_t(share * double(values.size() - 1))];
}

int churn(double seconds) {
    const std::string directory = makeTemporary("churn");
    pid_t child = startChurn(directory);
    int reads = 0;
    double lastRead = 0, shortestGap = 1e9;
    std::vector<double> latencies, readTimes;
    {
        Program program(directory);
        std::atomic<bool> done{false};
        // A key of no other use, handled by noting when; one every 100 ms,
        // the next only once the last was handled.
        program.loop().keys().add(kbCtrlF12, [](MainLoop&, uint32_t) { s_handledAt = now(); });
        std::thread keys([&] {
            while (!done) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                const double postedAt = now();
                program.console().postKey(kbCtrlF12, 0, 0);
                while (s_handledAt < postedAt && !done)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                if (s_handledAt >= postedAt) latencies.push_back(s_handledAt - postedAt);
            }
        });
        const double start = now(), startCpu = processorTime();
        while (now() - start < seconds) {
            if (program.left().reread) {
                ++reads;
                double at = now();
                if (lastRead > 0) shortestGap = std::min(shortestGap, at - lastRead);
                lastRead = at;
                program.loop().refreshScreen(); // the read, timed on its own
                readTimes.push_back(now() - at);
            }
            program.loop().iterate();
        }
        const double wall = now() - start, cpu = processorTime() - startCpu;
        done = true;
        keys.join(); // before the loop stops reading keys

        std::printf("churn_seconds %.2f\nrereads %d\nrereads_per_second %.2f\n", wall, reads,
                    reads / wall);
        std::printf("shortest_gap_ms %.1f\n", shortestGap * 1e3);
        std::printf("read_median_ms %.1f\nread_max_ms %.1f\nentries %d\n",
                    percentile(readTimes, 0.5) * 1e3, percentile(readTimes, 1) * 1e3,
                    program.left().count);
        std::printf("key_latency_median_ms %.1f\nkey_latency_max_ms %.1f\nkeys %zu\n",
                    percentile(latencies, 0.5) * 1e3, percentile(latencies, 1) * 1e3,
                    latencies.size());
        std::printf("cpu_cores %.3f\n", cpu / wall);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // The churn reached: the highest number it made, each made and deleted.
    long made = 0;
    for (const auto& item : std::filesystem::directory_iterator(directory))
        made = std::max(made, std::atol(item.path().filename().c_str() + 5) + 1);
    std::printf("churn_changes_per_second %.0f\n", 2.0 * double(made) / seconds);
    std::filesystem::remove_all(directory);
    return 0;
}

// Waits until the window shows (or no longer shows) `name`, while the
// application thread runs the loop; seconds taken.
double untilShown(Program& program, const std::string& name, bool shown) {
    const double since = now();
    while (program.windowShows(name) != shown && now() - since < 5)
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    return now() - since;
}

int touchLatency(int runs) {
    const std::string directory = makeTemporary("touch");
    std::vector<double> latencies;
    {
        Program program(directory);
        std::atomic<bool> done{false};
        // An outside program makes each file; this thread watches what the
        // window shows, as a user would.
        std::thread measure([&] {
            for (int i = 0; i < runs; ++i) {
                const std::string name = "touched" + std::to_string(i);
                const std::string path = directory + "/" + name;
                pid_t child = fork();
                if (child == 0) {
                    execlp("touch", "touch", path.c_str(), static_cast<char*>(nullptr));
                    _exit(127);
                }
                waitpid(child, nullptr, 0); // the file is there from now on
                latencies.push_back(untilShown(program, name, true));
                unlink(path.c_str());
                untilShown(program, name, false);
                // The next file is a first change again, not one held back
                // behind this removal, and comes at any moment of the
                // loop's step rather than in time with it.
                std::this_thread::sleep_for(
                    std::chrono::milliseconds(DirWatch::kGapMs + std::rand() % 100));
            }
            done = true;
            program.console().postKey(kbDown, 0, 0); // ends the loop's wait
        });
        while (!done)
            program.loop().iterate();
        measure.join();
    }
    std::filesystem::remove_all(directory);
    std::printf("touch_runs %zu\ntouch_latency_median_ms %.1f\ntouch_latency_max_ms %.1f\n",
                latencies.size(), percentile(latencies, 0.5) * 1e3, percentile(latencies, 1) * 1e3);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "churn") == 0) return churn(std::atof(argv[2]));
    if (argc >= 3 && std::strcmp(argv[1], "touch") == 0) return touchLatency(std::atoi(argv[2]));
    std::fprintf(stderr, "usage: bench-live churn SECONDS | touch RUNS\n");
    return 2;
}
