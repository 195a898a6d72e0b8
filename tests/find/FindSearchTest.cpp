/*
 * Tests the file search against a small fixture tree that is rebuilt for every test. Synchronous
 * runs go through search(), which turns the stored results into sorted relative paths with their
 * offsets. Threaded runs use start() with a listener and end with stop(). Name-only hits carry
 * kName as their offset, and text hits carry the byte offset where the match starts.
 */
#include "find/FindSearch.h"
#include "find/FFEntryStore.h"
#include "find/FindWalk.h"
#include "foundation/Event.h"
#include "tests/support/TempDir.h"
#include "tests/support/WithoutPrivileges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Found {
    std::string path; // relative to the search's start
    int64_t offset;
    bool operator==(const Found& o) const { return path == o.path && offset == o.offset; }
};

std::ostream& operator<<(std::ostream& out, const Found& f) {
    return out << f.path << "@" << f.offset;
}

class FindSearchTest : public ::testing::Test {
protected:
    // docs.c is a directory whose name looks like a C file, and .hidden.c is the only entry whose
    // name starts with a dot.
    void SetUp() override {
        dir.mkdir("src/deep");
        dir.mkdir("docs.c");
        dir.write("main.c", "int main() { return 0; }\n");
        dir.write("notes.txt", "remember the needle\n");
        dir.write("src/util.c", "/* a Needle here */\n");
        dir.write("src/deep/old.h", "needles everywhere\n");
        dir.write(".hidden.c", "needle\n");
    }

    // Runs the query to completion on the calling thread, using the fixture directory as the start
    // when none is given. Each stored path loses as many leading characters as the fixture path
    // has, plus one for the separator, and a path no longer than that is kept whole. The paths in
    // each expected list are unique, so sorting by path alone makes the order independent of the
    // walk.
    std::vector<Found> search(FindQuery query) {
        if (query.start.empty()) query.start = Westring::fromUtf8(dir.path().c_str());
        FFEntryStore store;
        FindSearch finder(store);
        EXPECT_EQ(0, finder.run(query));
        std::vector<Found> found;
        const size_t skip = dir.path().size() + 1;
        for (int i = 0; i < store.count(); ++i) {
            const std::string path = Westring(store[i]->path()).toUtf8().c_str();
            found.push_back({path.size() > skip ? path.substr(skip) : path, store[i]->offset});
        }
        std::sort(found.begin(), found.end(),
                  [](const Found& a, const Found& b) { return a.path < b.path; });
        return found;
    }

    // Sets only the name expression and recursion; every other field keeps its FindQuery default.
    static FindQuery names(const wchar_t* expression, bool recurse = true) {
        FindQuery query;
        query.expression = expression;
        query.recurse = recurse;
        return query;
    }

    test::TempDir dir;
};

constexpr int64_t kName = FindResult::kNoText;

// With size above 20, notes.txt (exactly 20 bytes) drops out and only main.c (25) remains. '*.?'
// wants a one-character extension, so notes.txt fails it, while old.h (19) and util.c (20) pass
// the size test and docs.c, a directory, does not. 'mai?' finds nothing because a pattern must
// match the whole name, and .hidden.c is absent because hidden entries are off by default.
TEST_F(FindSearchTest, NameExpressionsWithAndWithoutSubdirectories) {
    struct Case {
        const wchar_t* expression;
        bool recurse;
        std::vector<Found> expected;
    } cases[] = {
        {L"*.c", true, {{"docs.c", kName}, {"main.c", kName}, {"src/util.c", kName}}},
        {L"*.c", false, {{"docs.c", kName}, {"main.c", kName}}},
        {L"*.c & !main*", true, {{"docs.c", kName}, {"src/util.c", kName}}},
        {L"*.h | notes.*", true, {{"notes.txt", kName}, {"src/deep/old.h", kName}}},
        {L"%size > 20 & *.*", false, {{"main.c", kName}}},
        {L"%size > 15 & *.?",
         true,
         {{"main.c", kName}, {"src/deep/old.h", kName}, {"src/util.c", kName}}},
        {L"mai?", true, {}}, // nearly matches "main.c"
        {L"deep", true, {{"src/deep", kName}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Westring(c.expression).toUtf8().c_str());
        EXPECT_EQ(c.expected, search(names(c.expression, c.recurse)));
    }
}

// .hidden.c sorts first because a dot orders before letters.
TEST_F(FindSearchTest, HiddenEntriesOnlyWhenAsked) {
    FindQuery query = names(L"*.c", false);
    query.hidden = true;
    const std::vector<Found> expected = {
        {".hidden.c", kName}, {"docs.c", kName}, {"main.c", kName}};
    EXPECT_EQ(expected, search(query));
}

TEST_F(FindSearchTest, ContainingTextSearchesOnlyFilesWithOptions) {
    struct Case {
        bool caseSensitive, wholeWord;
        std::vector<Found> expected;
    } cases[] = {
        {false, false, {{"notes.txt", 13}, {"src/deep/old.h", 0}, {"src/util.c", 5}}},
        {true, false, {{"notes.txt", 13}, {"src/deep/old.h", 0}}},
        {false, true, {{"notes.txt", 13}, {"src/util.c", 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.caseSensitive << c.wholeWord);
        FindQuery query = names(L"*");
        query.text = L"needle";
        query.caseSensitive = c.caseSensitive;
        query.wholeWord = c.wholeWord;
        EXPECT_EQ(c.expected, search(query));
    }
}

// Offsets count bytes of the file: in le16.txt the 2-byte mark plus two 2-byte characters give 6.
// The UTF-16 literal passes its length, 16, explicitly because it holds zero bytes that would end
// it early. Once a code page is set, only the code-page file matches, at 3, and the other two no
// longer do.
TEST_F(FindSearchTest, ContainingTextInUtf16AndCodePageFiles) {
    test::TempDir texts;
    // "Grüße" after "x ": in UTF-16 LE with its mark, in UTF-8, and in code
    // page 1252 (ü = FC, ß = DF).
    texts.write("le16.txt", std::string("\xFF\xFE"
                                        "x\0 \0G\0r\0\xFC\0\xDF\0"
                                        "e\0",
                                        16));
    texts.write("utf8.txt", "x Gr\xC3\xBC\xC3\x9F"
                            "e\n");
    texts.write("cp1252.txt", "xy Gr\xFC\xDF"
                              "e\n");
    FindQuery query = names(L"*");
    query.start = Westring::fromUtf8(texts.path().c_str());
    query.text = L"grüße";
    std::vector<Found> expected = {{"le16.txt", 6}, {"utf8.txt", 2}};
    EXPECT_EQ(expected, search(query));

    query.codePage = 1252;
    expected = {{"cp1252.txt", 3}};
    EXPECT_EQ(expected, search(query));
}

// An unreadable file stays in the results with kOpenError as its offset rather than being dropped.
// The search runs only while user is alive.
TEST_F(FindSearchTest, UnreadableFileIsListedAsOpenError) {
    test::TempDir locked;
    const std::string secret = locked.write("secret.txt", "needle\n");
    locked.write("open.txt", "needle\n");
    chmod(secret.c_str(), 0);
    FindQuery query = names(L"*");
    query.start = Westring::fromUtf8(locked.path().c_str());
    query.text = L"needle";
    std::vector<Found> found;
    {
        WithoutPrivileges user(locked.path());
        ASSERT_TRUE(user.ok());
        found = search(query);
    }
    chmod(secret.c_str(), 0600);
    const std::vector<Found> expected = {{"open.txt", 0}, {"secret.txt", FindResult::kOpenError}};
    EXPECT_EQ(expected, found);
}

// src/loop points back at the start; if it were followed, old.h would appear again beneath it and
// the walk would not end.
TEST_F(FindSearchTest, LinkedDirectoriesAreNotEntered) {
    ASSERT_EQ(0, symlink(dir.path().c_str(), (dir / "src/loop").c_str()));
    const std::vector<Found> expected = {{"src/deep/old.h", kName}};
    EXPECT_EQ(expected, search(names(L"*.h")));
}

// The unbalanced parenthesis is rejected before any thread exists: start() returns EINVAL and
// running() stays false.
TEST_F(FindSearchTest, BadExpressionStartsNothing) {
    FFEntryStore store;
    FindSearch finder(store);
    FindQuery query = names(L"(*.c");
    query.start = Westring::fromUtf8(dir.path().c_str());
    EXPECT_EQ(EINVAL, finder.start(query, nullptr));
    EXPECT_FALSE(finder.running());
}

// The listener of a threaded search: counts what it is told, and can stop
// the search from inside.
class Recorder : public FindSearch::Listener {
public:
    void directoryEntered(const Westring&) override { ++directories; }
    void resultsAdded(int count) override { lastCount = count; }
    // stopped is set before ended is signalled, so a waiter that wakes reads the final value.
    void searchEnded(bool wasStopped) override {
        stopped = wasStopped;
        ended.signal();
    }
    // These are atomics because the search thread writes them while the test thread reads them.
    std::atomic<int> directories{0};
    std::atomic<int> lastCount{0};
    std::atomic<bool> stopped{false};
    Event ended;
};

// The 40 new files make '*.c' match 43 entries: docs.c, main.c, src/util.c and the new ones. Four
// directories are entered: the start, docs.c, src and src/deep. The polling loop reads the count
// under the store's lock while the thread adds to it. stop() then finds the search already
// finished, so it is not reported as stopped.
TEST_F(FindSearchTest, ThreadedSearchReportsToTheListener) {
    // Enough directories for the dialog side to read the store while the
    // thread is still adding to it.
    for (int i = 0; i < 40; ++i)
        dir.write("src/f" + std::to_string(i) + ".c", "x");
    FFEntryStore store;
    FindSearch finder(store);
    Recorder recorder;
    FindQuery query = names(L"*.c");
    query.start = Westring::fromUtf8(dir.path().c_str());
    ASSERT_EQ(0, finder.start(query, &recorder));
    int seen = 0;
    while (recorder.ended.wait(1) != 0) {
        store.lock().lock();
        seen = std::max(seen, int(store.count()));
        store.lock().unlock();
    }
    finder.stop();
    EXPECT_FALSE(recorder.stopped);
    EXPECT_FALSE(finder.running());
    EXPECT_EQ(43, store.count());
    EXPECT_EQ(43, recorder.lastCount);
    EXPECT_EQ(4, recorder.directories);
}

// The request comes from inside the fifth directoryEntered call. A count of exactly 5 shows that
// no further directory is entered after the request.
TEST_F(FindSearchTest, StopEndsTheSearchAsStopped) {
    for (int i = 0; i < 200; ++i)
        dir.mkdir("many/d" + std::to_string(i));
    FFEntryStore store;
    FindSearch finder(store);
    // Stops the search from inside once a few directories are done, so the
    // test does not depend on how fast the machine is.
    class Stopper : public Recorder {
    public:
        explicit Stopper(FindSearch& f) : finder(f) {}
        void directoryEntered(const Westring& path) override {
            Recorder::directoryEntered(path);
            if (directories == 5) finder.requestStop();
        }
        FindSearch& finder;
    } stopper(finder);
    FindQuery query = names(L"*");
    query.start = Westring::fromUtf8(dir.path().c_str());
    ASSERT_EQ(0, finder.start(query, &stopper));
    ASSERT_EQ(0, stopper.ended.wait());
    finder.stop();
    EXPECT_TRUE(stopper.stopped);
    EXPECT_TRUE(finder.stopped());
    EXPECT_EQ(5, stopper.directories);
}

// The search thread stuck as on a file system that stopped answering:
// stop() does not wait for it, reports the search as stopped, and the thread
// later ends without touching the store or the listener.
TEST_F(FindSearchTest, StopLeavesAStuckSearchBehind) {
    dir.write("a/one.c", "x");
    dir.write("b/two.c", "x");
    static Event* const release = new Event; // the stuck thread may outlive the test
    static std::atomic<int> held{0};
    // The statics let the capture-free lambda reach them, and they are reset so that a repeated
    // run starts from zero.
    release->reset();
    held = 0;
    // The hook blocks the walk at its first directory until release is signalled.
    FindWalk::beforeEachDirectory = [] {
        ++held;
        release->wait();
    };
    FFEntryStore store;
    Recorder recorder;
    {
        FindSearch finder(store);
        FindQuery query = names(L"*.c");
        query.start = Westring::fromUtf8(dir.path().c_str());
        ASSERT_EQ(0, finder.start(query, &recorder));
        // Waits at most 5 seconds (2500 times 2 ms) for the thread to be held.
        for (int i = 0; i < 2500 && held == 0; ++i)
            usleep(2000);
        ASSERT_EQ(held.load(), 1);
        finder.stop();
        EXPECT_TRUE(recorder.stopped);
        EXPECT_TRUE(finder.stopped());
        EXPECT_FALSE(finder.running());
    }
    // The hook is cleared before release, so the resumed thread no longer blocks and neither does
    // any later search.
    FindWalk::beforeEachDirectory = nullptr;
    const int directories = recorder.directories;
    release->signal();
    // The thread goes on alone: it ends at once, leaving the others be.
    usleep(100000);
    // The finder is already destroyed, so the resumed thread must leave the listener and the store
    // as they were.
    EXPECT_EQ(held.load(), 1);
    EXPECT_EQ(recorder.directories, directories);
    EXPECT_EQ(store.count(), 0);
}

} // namespace
