/*
 * Tests the information panel, which paints facts about the directory read into the other panel.
 * The fixture swaps InfoPanelPainter's static file-system and memory query hooks for fixed fakes,
 * links the two panels through their other pointers and puts the real queries back in TearDown.
 * Each rows() call paints the panel afresh and returns trimmed inside rows, which tests compare
 * with text pictures. Further cases cover archive totals through a fake archive, lines from a
 * dirinfo file, read and query failures, and a query that never returns.
 */
#include "panels/InfoPanelPainter.h"
#include "panels/PanelArchive.h"
#include "panels/PanelCanvas.h"
#include "panels/PanelPainter.h"
#include "panels/PanelWindow.h"

#include "PanelFixture.h"
#include "tests/support/screen/HeadlessScreen.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

using namespace paneltest;

namespace {

// The 4096-byte block size is what file usage is rounded up to in the usage line.
int fixedFileSystem(const Westring&, FileSystemFacts& facts) {
    facts.blockSize = 4096;
    facts.totalBytes = 1000000000;
    facts.freeBytes = 250000000;
    facts.mountPoint = L"/srv/data";
    facts.typeName = L"ext4";
    facts.serial = 0xBEEF;
    return 0;
}

// A failing query makes the panel show "Cannot read drive" where the drive facts would go.
int unreadableFileSystem(const Westring&, FileSystemFacts&) {
    return EIO;
}

// A file system whose server stopped answering: the query waits until the
// test lets it go.
struct Unanswered {
    // The mutex guards both fields. asked counts queries that have started, and open lets blocked
    // queries return.
    std::mutex mutex;
    std::condition_variable released;
    bool open = false;
    int asked = 0;
};
Unanswered* unanswered = new Unanswered; // stuck threads may outlive the test

int unansweredFileSystem(const Westring&, FileSystemFacts&) {
    // Each call counts itself and then blocks. The predicate keeps a spurious wakeup from ending
    // the wait before open is set.
    std::unique_lock<std::mutex> lock(unanswered->mutex);
    ++unanswered->asked;
    unanswered->released.wait(lock, [] { return unanswered->open; });
    return EIO;
}

MachineMemory fixedMemory() {
    // Total 2 GiB and free 1 GiB, painted with separators as 2,147,483,648 and 1,073,741,824.
    return {2147483648ull, 1073741824ull};
}

class FakeArchive : public PanelArchive {
public:
    explicit FakeArchive(PanelArchiveSummary summary) : m_summary(summary) {}
    bool validate(const Westring&) override { return true; }
    int open(const Westring&, entry*&) override { return 0x40000001; }
    int next(entry*&) override { return 0x40000001; }
    void close() override {}
    Westring rootPath() const override { return Westring(L"/a/b.zip"); }
    Westring hostDirectory() const override { return Westring(L"/a"); }
    PanelArchiveSummary summary() const override { return m_summary; }

private:
    PanelArchiveSummary m_summary;
};

// The information panel (left) for a directory read into the right panel,
// on an 80 x 25 screen (inside rows 0 to 20, 38 columns).
class InfoPanelTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        InfoPanelPainter::fileSystemQuery = fixedFileSystem;
        InfoPanelPainter::memoryQuery = fixedMemory;
        InfoPanelPainter::programTitle = L"Varnel V1.0";
        // Painting reads column positions from this shared layout, so it is computed for the inner
        // width first.
        PanelWindow::layout().compute(PanelGeometry::innerWidth());
        info.kind = kPanelInfo;
        // The info panel draws from the panel its other pointer names, and the files panel points
        // back.
        info.other = &files;
        files.other = &info;
        root = dir.mkdir("shown");
    }
    void TearDown() override {
        InfoPanelPainter::fileSystemQuery = FileSystemFacts::query;
        InfoPanelPainter::memoryQuery = MachineMemory::query;
        PanelTest::TearDown();
    }

    // Inside rows from..to of the painted information panel, blanks at the
    // ends of rows removed.
    std::string rows(int from, int to) {
        // A new paint on every call lets changes made to files between calls show up.
        PanelCanvas canvas = PanelPainter(info, PanelWindow::layout(), {false, 0}).paint();
        std::string out;
        for (int y = from; y <= to; ++y) {
            // Canvas row y + 1 and the cut of one cell at each end skip the frame, leaving the 38
            // inside columns.
            std::string row = utf8(canvas.rowText(y + 1).substr(1, canvas.width() - 2));
            // For an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the
            // row becomes empty.
            row.erase(row.find_last_not_of(' ') + 1);
            out += (y == from ? "" : "\n") + row;
        }
        return out;
    }
    void show() { readInto(files, root); }

    test::HeadlessScreen screen;
    test::TempDir dir;
    std::string root;
    TPanel info{0}, files{1};
};

// Files count in whole blocks: a, empty and dirinfo take one 4096-byte block each and b (4097
// bytes) takes two, 20,480 bytes in all. The tab in dirinfo moves "of 2024" to column 16.
TEST_F(InfoPanelTest, DirectoryPicture) {
    writeSized(dir, "shown/a", 1);
    writeSized(dir, "shown/empty", 0);
    writeSized(dir, "shown/b", 4097);
    dir.mkdir("shown/sub");
    dir.write("shown/dirinfo", "Projects\tof 2024\nsecond line\n");
    show();
    // The path is cut to 36 characters and centred in 38 columns, with the odd blank going to the
    // right.
    const std::string path = utf8(files.path.left(36));
    const int pad = (38 - int(path.size())) / 2;
    EXPECT_EQ(rows(0, 18), test::picture(R"(
             Varnel V1.0



──────────────────────────────────────
2,147,483,648 total physical memory
1,073,741,824 free physical memory

1,000,000,000 total bytes
 250,000,000 bytes free
     5 files use  20,480 bytes in
)") + std::string(size_t(pad), ' ') +
                               path + "\n" + test::picture(R"(

       Mount Point : /srv/data
       File System : ext4
       Serial No   : BEEF
────────────── Dir Info ──────────────
Projects        of 2024
second line)"));
}

// Row 10 holds the usage line. A 0-byte file still takes a block, and 4096 + 4097 bytes take 1 + 2
// blocks = 12,288.
TEST_F(InfoPanelTest, OneFileIsSingularAndSmallFilesTakeWholeBlocks) {
    struct Case {
        std::vector<std::pair<const char*, size_t>> files;
        const char* row;
    } cases[] = {
        {{{"one", 1}}, "     1 file uses   4,096 bytes in"},
        {{{"empty", 0}}, "     1 file uses   4,096 bytes in"},
        {{{"block", 4096}, {"over", 4097}}, "     2 files use  12,288 bytes in"},
        {{}, "     0 files use       0 bytes in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Each case gets its own directory, named by its index in the table.
        root = dir.mkdir("case" + std::to_string(&c - cases));
        for (const auto& [name, size] : c.files)
            writeSized(dir, root.substr(dir.path().size() + 1) + "/" + name, size);
        show();
        EXPECT_EQ(rows(10, 10), c.row);
    }
}

// Compression is 1 - compressed / uncompressed: 1 - 400000 / 1000000 = 60.0%. A compressed size
// larger than the uncompressed one gives a negative figure, and 0 / 0 gives "0%".
TEST_F(InfoPanelTest, ArchiveTotalsAndCompression) {
    show();
    PanelArchiveSummary summary;
    summary.file = L"/data/backup.zip";
    summary.type = L"ZIP";
    summary.uncompressedKnown = true;
    summary.uncompressed = 1000000;
    summary.compressed = 400000;
    files.archive = std::make_unique<FakeArchive>(summary);
    EXPECT_EQ(rows(8, 14), test::picture(R"(
   1,000,000 total uncompressed
     400,000 total compressed
       60.0% total compression


         Archive : backup.zip
         Type    : ZIP)"));
    EXPECT_EQ(utf8(InfoPanelPainter::compression(0, 0)), "0%");
    EXPECT_EQ(utf8(InfoPanelPainter::compression(3, 2)), "33.3%");
    EXPECT_EQ(utf8(InfoPanelPainter::compression(100, 150)), "-50.0%");
}

TEST_F(InfoPanelTest, LongDirInfoShowsTheLinesThatFit) {
    std::string text;
    for (int i = 1; i <= 40; ++i)
        text += "line " + std::to_string(i) + "\n";
    dir.write("shown/dirinfo", text);
    show();
    // Rows 13 to 15 hold the information lines, 16 the separator; the file
    // starts at row 17 and the last inside row is 20.
    EXPECT_EQ(rows(17, 20), "line 1\nline 2\nline 3\nline 4");
}

// A read error is shown as its system message and number instead of the drive facts. A failing
// file-system query leaves only "Cannot read drive" in rows 8 to 14.
TEST_F(InfoPanelTest, FailuresStopTheDrawing) {
    show();
    files.readError = EACCES;
    EXPECT_EQ(rows(5, 8), "\n\n        Permission denied (13)\n");
    files.readError = 0;
    InfoPanelPainter::fileSystemQuery = unreadableFileSystem;
    EXPECT_EQ(rows(8, 14), "\n          Cannot read drive\n\n\n\n\n");
}

TEST_F(InfoPanelTest, FileSystemThatDoesNotAnswerCannotBeReadAndIsAskedOnce) {
    {
        // The global outlives each test, so its state is reset under the lock before use.
        std::lock_guard<std::mutex> lock(unanswered->mutex);
        unanswered->open = false;
        unanswered->asked = 0;
    }
    show();
    InfoPanelPainter::fileSystemQuery = unansweredFileSystem;
    EXPECT_EQ(rows(8, 10), "\n          Cannot read drive\n");
    // Painted again while the first query is stuck: no second query.
    EXPECT_EQ(rows(8, 10), "\n          Cannot read drive\n");
    std::unique_lock<std::mutex> lock(unanswered->mutex);
    // The lock is dropped while sleeping so the query thread can take it to count itself. The loop
    // waits up to 500 × 10 ms for that first query.
    for (int i = 0; i < 500 && unanswered->asked == 0; ++i) {
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        lock.lock();
    }
    EXPECT_EQ(unanswered->asked, 1);
    // Opening the gate lets the stuck query return EIO and its thread end after the test.
    unanswered->open = true;
    unanswered->released.notify_all();
}

// Queries the real file system, so only relations between the figures are checked. A missing path
// reports ENOENT.
TEST(FileSystemFacts, RealQueryOfTheTemporaryDirectory) {
    FileSystemFacts facts;
    ASSERT_EQ(FileSystemFacts::query(L"/tmp", facts), 0);
    EXPECT_GT(facts.blockSize, 0u);
    EXPECT_GE(facts.totalBytes, facts.freeBytes);
    EXPECT_EQ(FileSystemFacts::query(L"/no/such/place", facts), ENOENT);
    EXPECT_GT(MachineMemory::query().total, 0u);
}

} // namespace
