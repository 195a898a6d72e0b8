#include "archives/ArchiveHooks.h"
#include "archives/ArchiveType.h"
#include "archives/ArchiverCommand.h"
#include "archives/ArchiverRun.h"
#include "panels/TPanel.h"
#include "processes/ProgramLocator.h"
#include "processes/ShellQuote.h"
#include "shell/Settings.h"
#include "tests/archives/ArchiveBuilder.h"
#include "tests/support/KillAtRandom.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>

namespace {

// The archiver's line run by the shell in the current directory, as the
// command runner does for the panels.
int runLine(const Westring& line, TPanel&) {
    return std::system(line.toUtf8().c_str());
}

Westring findProgram(const Westring& name) {
    return ProgramLocator::find(name);
}

// Bytes that do not compress, so the archiver takes long enough to be
// killed in the middle of its work.
std::string noise(unsigned seed, size_t size) {
    std::mt19937 random(seed);
    std::string bytes(size, 0);
    for (char& c : bytes)
        c = char(random());
    return bytes;
}

// The member's bytes as the archiver itself extracts them, or "(broken)".
std::string memberOf(const std::string& archive, const char* member) {
    const std::string command = "unzip -p '" + archive + "' " + member + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "(broken)";
    std::string out;
    char buffer[65536];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    return pclose(pipe) == 0 ? out : "(broken)";
}

// The names in a directory but one.
std::vector<std::string> others(const std::string& directory, const std::string& keep) {
    std::vector<std::string> names;
    for (const std::string& name : test::namesIn(directory))
        if (name != keep) names.push_back(name);
    return names;
}

class ArchiveUpdateKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = archiveHooks();
        archiveHooks().quote = ShellQuote::quote;
        archiveHooks().findProgram = findProgram;
        archiveHooks().run = runLine;
    }
    void TearDown() override { archiveHooks() = m_saved; }
    ArchiveHooks m_saved;
};

// An edited member put back into a zip archive (the update command run in
// the directory of the member's copy), with the archiver and the program
// killed together at moments drawn from a seed, 100 times: the archive (or
// zip's temporary, see below) holds the old or the new member whole, and
// its other member.
TEST_F(ArchiveUpdateKillTest, KilledZipUpdatesLeaveAWholeArchive) {
    if (ProgramLocator::find(L"zip").empty()) GTEST_SKIP() << "no zip here";
    test::TempDir dir;
    const std::string versions[2] = {noise(1, 1 << 20), noise(2, 3 << 18)};
    dir.mkdir("store");
    const std::string archive = dir.write(
        "store/a.zip", test::ArchiveBuilder::zip({{"m.bin", versions[0]}, {"keep.txt", "kept"}}));
    const std::string copy = dir.mkdir("copy");
    const Estring update = TArchiverDefinition::defaults(kArchiveZip).Compress;
    int leftBehind = 0, missing = 0;
    for (unsigned seed = 1; seed <= 100; ++seed) {
        ASSERT_TRUE(test::killAtRandom(
            seed, 120000,
            [&](int round) {
                if (chdir(copy.c_str()) != 0 || !freopen("/dev/null", "w", stdout)) _exit(3);
                dir.write("copy/m.bin", versions[round % 2]);
                TPanel panel;
                ArchiverRun::runOne(update, Westring::fromUtf8(archive.c_str()),
                                    ArchiverCommand::word(L"m.bin"), panel);
            },
            true));
        // zip writes the new archive to a temporary beside the old one,
        // removes the old one and renames the temporary: killed between the
        // two, the new archive is whole under the temporary's name.
        const std::vector<std::string> left = others(dir / "store", "a.zip");
        std::string whole = archive;
        if (!test::fileExists(archive)) {
            ++missing;
            ASSERT_EQ(left.size(), 1u) << "seed " << seed << ": no archive and no temporary";
            whole = dir / "store/" + left[0];
        }
        const std::string now = memberOf(whole, "m.bin");
        ASSERT_TRUE(now == versions[0] || now == versions[1])
            << "seed " << seed << ": the member holds " << now.size() << " bytes";
        ASSERT_EQ(memberOf(whole, "keep.txt"), "kept") << "seed " << seed;
        if (!left.empty()) ++leftBehind;
        // Put back by hand what zip left, as a user would.
        if (whole != archive) {
            ASSERT_EQ(::rename(whole.c_str(), archive.c_str()), 0);
        }
        for (const std::string& name : others(dir / "store", "a.zip"))
            ::unlink((dir / "store/" + name).c_str());
    }
    RecordProperty("runs_that_left_an_archiver_temporary", leftBehind);
    RecordProperty("runs_that_left_only_the_temporary", missing);
    std::printf("zip update kill runs: %d left zip's temporary, %d of them without the archive\n",
                leftBehind, missing);
}

} // namespace
