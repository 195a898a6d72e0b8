// The directory read on its own thread: everything arrives once, and a
// caller that walks away leaves the thread to finish and free alone.
#include "panels/DirReadWorker.h"
#include "panels/DirScanner.h"
#include "panels/Entry.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace test {
namespace {

// More names than one scanner batch, so the read spans batches.
constexpr int kFiles = int(DirScanner::kBatch) + 1;

class DirReadWorkerTest : public ::testing::Test {
protected:
    DirReadWorkerTest() {
        for (int i = 0; i < kFiles; ++i)
            m_dir.write("f" + std::to_string(i), "");
    }
    Westring path() const { return Westring::fromUtf8(m_dir.path().c_str()); }

    TempDir m_dir;
};

TEST_F(DirReadWorkerTest, EveryEntryArrivesOnceAcrossBatches) {
    DirReadWorker worker(path());
    std::vector<entry*> got;
    for (int i = 0; i < 5000 && !(worker.finished() && worker.openCode() >= 0); ++i) {
        worker.take(got);
        worker.wait(20);
    }
    worker.take(got);
    EXPECT_EQ(worker.openCode(), 0);
    std::set<std::wstring> names;
    for (entry* e : got) {
        names.insert(e->name());
        delete e;
    }
    EXPECT_EQ(got.size(), names.size());
    EXPECT_EQ(int(names.size()), kFiles + 2); // with "." and ".."
}

TEST_F(DirReadWorkerTest, MissingDirectoryGivesItsError) {
    DirReadWorker worker(path() + L"/none");
    for (int i = 0; i < 500 && worker.openCode() < 0; ++i)
        worker.wait(20);
    EXPECT_EQ(worker.openCode(), ENOENT);
}

TEST_F(DirReadWorkerTest, AbandonedMidwayTheThreadEndsAlone) {
    {
        DirReadWorker worker(path());
        worker.wait(1);
    } // abandoned here, possibly mid-read
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

} // namespace
} // namespace test
