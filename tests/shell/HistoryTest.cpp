/*
 * Tests History: the command list, the numbered field lists and the directory history, and how
 * they persist in a per-user file of CR LF lines. Each added entry is appended to the file at
 * once. A later instance compacts the file when it loads it. The fixture gives one history bound
 * to a file in a temporary directory, and restart() starts a second instance on that file. The
 * helpers turn a store into UTF-8 strings in peek order, which these tests expect to run from
 * oldest to newest.
 */
#include "shell/History.h"

#include "foundation/FileNameCodec.h"
#include "shell/ProgramFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace std::string_literals;

namespace {

// Converts to std::string so that EXPECT_EQ can compare and print the value.
std::string utf8(const Westring& text) {
    return text.toUtf8().c_str();
}

// Reads a store by index from 0 to count()-1, so index 0 is the oldest entry the tests expect.
std::vector<std::string> entries(History::Store& store) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < store.count(); ++i)
        out.push_back(utf8(*store.peek(i)));
    return out;
}

// Builds a field line as it appears in the file: the list number, the 0x19 mark, then the value;
// field(7, "v0") gives "7\x19v0".
std::string field(int list, const std::string& value) {
    return std::to_string(list) + '\x19' + value;
}

// A history whose file lives in a temporary per-user directory.
class HistoryTest : public ::testing::Test {
protected:
    // m_dir is declared before m_path, so the temporary directory exists before its path is read
    // here; m_history is constructed before this body runs.
    HistoryTest() : m_path(m_dir.path() + "/.vnl/vn.hst") {
        m_history.setFile(FileNameCodec::toWide(m_path.c_str()));
    }

    // Writes the history file, one CR LF line per entry.
    void writeFile(const std::vector<std::string>& lines) {
        // The history file lives inside .vnl, so the directory must exist before write.
        m_dir.mkdir(".vnl");
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        m_dir.write(".vnl/vn.hst", text);
    }

    // Splits the file on CR LF; a trailing piece without CR LF fails the test and is dropped.
    std::vector<std::string> fileLines() const {
        std::string text = test::readFile(m_path);
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find("\r\n", start);
            EXPECT_NE(end, std::string::npos) << "line without CR LF";
            // The check above does not stop the test, so break here, or find would run again from
            // npos.
            if (end == std::string::npos) break;
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }

    // A second instance started on the same file.
    std::unique_ptr<History> restart(int maxHist = 500) {
        auto history = std::make_unique<History>();
        history->setFile(FileNameCodec::toWide(m_path.c_str()));
        // The limit is set before loadHistories so that loading already trims to it, as
        // MaxHistKeepsTheNewestCommands expects.
        history->setMaxCommands(maxHist);
        history->loadHistories();
        return history;
    }

    test::TempDir m_dir;
    std::string m_path;
    History m_history;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(HistoryTest, RepeatedCommandKeepsOnlyTheNewestAndAppendsEachRun) {
    m_history.addCommand(L"make");
    m_history.addCommand(L"ls -l");
    // Leading spaces are not part of the entry, so this repeats "make" and moves it to the end
    // instead of adding a third entry.
    m_history.addCommand(L"  make");
    EXPECT_EQ(entries(m_history.commands()), (Lines{"ls -l", "make"}));
    // Every run is appended; compaction happens at the next start.
    EXPECT_EQ(fileLines(), (Lines{"make", "ls -l", "make"}));
    // A command of only spaces is not recorded at all.
    m_history.addCommand(L"   ");
    EXPECT_EQ(m_history.commands().count(), 2);
}

// The user directory must be readable only by its owner (0700) and the history file by its owner
// only (0600).
TEST_F(HistoryTest, NewUserGetsPrivateDirectoryAndFile) {
    m_history.addCommand(L"echo secret");
    struct stat st;
    ASSERT_EQ(stat((m_dir.path() + "/.vnl").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(m_path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Loading drops the earlier "a" and keeps the later one. Rewriting puts the commands first and the
// field line after them.
TEST_F(HistoryTest, LoadingKeepsTheLastOccurrenceAndCompactsTheFile) {
    writeFile({"a", "b", "a", field(0, "x")});
    auto history = restart();
    EXPECT_EQ(entries(history->commands()), (Lines{"b", "a"}));
    EXPECT_EQ(fileLines(), (Lines{"b", "a", field(0, "x")}));
}

TEST_F(HistoryTest, MaxHistKeepsTheNewestCommands) {
    writeFile({"c1", "c2", "c3", "c4", "c5"});
    // Five commands with a limit of 3 keep c3..c5, both in memory and in the compacted file.
    auto history = restart(3);
    EXPECT_EQ(entries(history->commands()), (Lines{"c3", "c4", "c5"}));
    EXPECT_EQ(fileLines(), (Lines{"c3", "c4", "c5"}));
    // The limit also holds while the program runs.
    history->addCommand(L"c6");
    EXPECT_EQ(entries(history->commands()), (Lines{"c4", "c5", "c6"}));
}

// Thirty values of list 7 are compacted to the newest twenty, v10..v29, and a second load reads
// them back oldest first.
TEST_F(HistoryTest, CompactionKeepsTwentyEntriesOfEachFieldList) {
    Lines lines;
    for (int i = 0; i < 30; ++i)
        lines.push_back(field(7, "v" + std::to_string(i)));
    writeFile(lines);
    auto first = restart();
    Lines expected(lines.begin() + 10, lines.end());
    EXPECT_EQ(fileLines(), expected);

    auto second = restart();
    ASSERT_EQ(second->count(7), 20u);
    EXPECT_EQ(utf8(second->value(7, 0)), "v10");
    EXPECT_EQ(utf8(second->value(7, 19)), "v29");
}

// A field line has its mark after one or two leading digits. List 12 lies outside the accepted
// lists and its line is dropped. A mark in fourth place makes an ordinary command. "x" before the
// mark is no number, and that line lands in no list.
TEST_F(HistoryTest, FieldLinesAreRecognisedByTheMarkInSecondOrThirdPlace) {
    writeFile({
        field(3, "three"),
        field(11, "eleven"),
        field(12, "list twelve is ignored"),
        "abc\x19 is a command",
        "x\x19 has no list number",
        "ls",
    });
    auto history = restart();
    EXPECT_EQ(entries(history->fieldList(3)), (Lines{"three"}));
    EXPECT_EQ(entries(history->fieldList(11)), (Lines{"eleven"}));
    EXPECT_EQ(entries(history->commands()), (Lines{"abc\x19 is a command", "ls"}));
    // Every list other than 3 and 11 must stay empty, which shows the dropped lines went nowhere.
    for (int list = 0; list < History::kFieldLists; ++list) {
        if (list != 3 && list != 11) {
            EXPECT_EQ(history->count(list), 0u) << "list " << list;
        }
    }
}

TEST_F(HistoryTest, FieldValuesIgnoreCaseAndCommandsDoNot) {
    m_history.addFieldValue(L"*.TXT", 2);
    m_history.addFieldValue(L"*.c", 2);
    m_history.addFieldValue(L"*.txt", 2);
    // Field values match without regard to case: "*.txt" replaces "*.TXT" and moves to the end.
    // The file still holds all three appends until the next compaction.
    EXPECT_EQ(entries(m_history.fieldList(2)), (Lines{"*.c", "*.txt"}));
    EXPECT_EQ(fileLines(), (Lines{field(2, "*.TXT"), field(2, "*.c"), field(2, "*.txt")}));

    m_history.addCommand(L"LS");
    m_history.addCommand(L"ls");
    // Commands match with case, so both spellings stay.
    EXPECT_EQ(entries(m_history.commands()), (Lines{"LS", "ls"}));

    // List 12 and an empty value are both rejected, leaving list 2 at two entries.
    m_history.addFieldValue(L"out of range", 12);
    m_history.addFieldValue(L"", 2);
    EXPECT_EQ(m_history.fieldList(2).count(), 2);
}

TEST_F(HistoryTest, FieldHistoryInterfaceReadsAndRecordsLists) {
    // History is used through its FieldHistory base. kNone is not a real list and counts 0.
    FieldHistory& fields = m_history;
    fields.add(10, L"/tmp/dest");
    fields.add(10, L"/srv");
    ASSERT_EQ(fields.count(10), 2u);
    EXPECT_EQ(utf8(fields.value(10, 1)), "/srv");
    EXPECT_EQ(fields.count(FieldHistory::kNone), 0u);
    EXPECT_EQ(fileLines(), (Lines{field(10, "/tmp/dest"), field(10, "/srv")}));
}

TEST_F(HistoryTest, RemoveCommandKeepsFieldLinesWithTheSameText) {
    writeFile({"rm -rf build", field(1, "rm -rf build"), "make", "rm -rf build"});
    auto history = restart();
    // Removes every command line with this text and rewrites the file at once. The field line with
    // the same text survives because it belongs to list 1.
    history->removeCommand(L"rm -rf build");
    EXPECT_EQ(entries(history->commands()), (Lines{"make"}));
    EXPECT_EQ(fileLines(), (Lines{"make", field(1, "rm -rf build")}));
    EXPECT_EQ(entries(history->fieldList(1)), (Lines{"rm -rf build"}));
}

TEST_F(HistoryTest, DirectoryHistoryHoldsOneHundredExactPaths) {
    // 101 directories against a limit of 100 push out /d0, leaving /d1../d100.
    for (int i = 0; i <= 100; ++i)
        m_history.addDirectory(FileNameCodec::toWide(("/d" + std::to_string(i)).c_str()));
    Lines dirs = entries(m_history.directories());
    ASSERT_EQ(dirs.size(), 100u);
    EXPECT_EQ(dirs.front(), "/d1");
    EXPECT_EQ(dirs.back(), "/d100");

    // Re-adding /d50 moves it to the end. /D50 is a different path because directories compare
    // exactly, so it is added and pushes out /d1.
    m_history.addDirectory(L"/d50");
    m_history.addDirectory(L"/D50");
    dirs = entries(m_history.directories());
    EXPECT_EQ(dirs.size(), 101u - 1u);
    EXPECT_EQ(dirs[dirs.size() - 2], "/d50");
    EXPECT_EQ(dirs.back(), "/D50");
    // The directory history never reaches the file.
    EXPECT_FALSE(test::fileExists(m_path));
}

TEST_F(HistoryTest, EntriesThatWouldBreakTheLineFormatStayOutOfTheFile) {
    // Text with LF or CR would split into extra lines, so it stays in memory (count 2) but is
    // never written.
    m_history.addCommand(L"echo one\necho two");
    m_history.addFieldValue(L"a\rb", 4);
    m_history.addCommand(L"ok");
    EXPECT_EQ(fileLines(), (Lines{"ok"}));
    EXPECT_EQ(m_history.commands().count(), 2);
}

TEST_F(HistoryTest, DamagedLinesAreSkippedWhole) {
    std::string longLine(5000, 'x');
    m_dir.mkdir(".vnl");
    // The s suffix keeps the embedded zero byte in the string. The 5000-character line is dropped
    // entirely, not cut. A bare LF still ends "b". The piece with a zero byte is dropped. The
    // final "last" is read even without CR LF.
    m_dir.write(".vnl/vn.hst", "a\r\n" + longLine + "\r\nb\nzero\0byte\r\nlast"s);
    auto history = restart();
    EXPECT_EQ(entries(history->commands()), (Lines{"a", "b", "last"}));
    EXPECT_EQ(fileLines(), (Lines{"a", "b", "last"}));
}

// Loading a file that does not exist must not create one.
TEST_F(HistoryTest, MissingFileLeavesHistoriesEmpty) {
    auto history = restart();
    EXPECT_EQ(history->commands().count(), 0);
    EXPECT_FALSE(test::fileExists(m_path));
}

TEST_F(HistoryTest, NonAsciiEntriesRoundTripAsUtf8) {
    // Non-ASCII text is written as UTF-8 bytes and compared as wide text after a reload.
    m_history.addCommand(L"ls \u00e9t\u00e9 \u20ac");
    m_history.addFieldValue(L"\u00c9T\u00c9", 5);
    EXPECT_EQ(fileLines(),
              (Lines{"ls \xc3\xa9t\xc3\xa9 \xe2\x82\xac", field(5, "\xc3\x89T\xc3\x89")}));
    auto history = restart();
    EXPECT_TRUE(history->commands().peek(0)->sameAs(L"ls \u00e9t\u00e9 \u20ac"));
    EXPECT_TRUE(history->fieldList(5).peek(0)->sameAs(L"\u00c9T\u00c9"));
}

// startUp derives the file from the home directory and registers the history as
// FieldHistory::current().
TEST(HistoryStartUp, InstallsItselfForInputFields) {
    test::TempDir home;
    ProgramFiles files;
    files.setHomeDirectory(FileNameCodec::toWide(home.path().c_str()));
    History history;
    history.startUp(files, 500);
    EXPECT_EQ(FieldHistory::current(), &history);
    EXPECT_EQ(utf8(history.filePath()), home.path() + "/.vnl/vn.hst");
    // Clears the registration so no later test sees a pointer to this destroyed local.
    FieldHistory::setCurrent(nullptr);
}

// Compaction must write through a symbolic link to its target and leave the link itself in place.
// The target's "a, b, a" becomes "b, a".
TEST_F(HistoryTest, CompactionKeepsALinkedHistoryFileALink) {
    std::string real = m_dir.write("kept.hst", "a\r\nb\r\na\r\n");
    m_dir.mkdir(".vnl");
    ASSERT_EQ(symlink(real.c_str(), m_path.c_str()), 0);
    auto history = restart();
    struct stat st;
    ASSERT_EQ(lstat(m_path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(test::readFile(real), "b\r\na\r\n");
}
