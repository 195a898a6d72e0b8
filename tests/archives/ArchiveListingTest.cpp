/*
 * Checks what CArchive reports after opening archives: its type, the flat member list from files()
 * as "path size" lines, and each directory level from level() with ".." first and a slash after
 * directories, as the expected lines show. Archives come either from fixture files or from
 * ArchiveBuilder bytes passed to openBytes with a temporary directory. A parameterized suite
 * applies one set of expectations to every format, including self-extracting copies. Single tests
 * cover one-member formats, tar details, ZIP64 sizes, implicit directories, name ordering and
 * subtree sizes, dates, unsafe paths and name decoding.
 */
#include "archives/ArchiveType.h"
#include "archives/CArchive.h"
#include "panels/DosDateTime.h"
#include "tests/archives/ArchiveBuilder.h"
#include "tests/archives/ListingHelpers.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using test::ArchiveBuilder;
using test::BuiltMember;
using test::files;
using test::fixture;
using test::level;
using Lines = std::vector<std::string>;

// The sizes are the data lengths from sampleMembers: "deep file\n" is 10, "hello\n" is 6 and
// "top\n" is 4.
const Lines kSampleFiles = {"a/b/c.txt 10", "docs/readme.txt 6", "top.txt 4"};

// None of these is a directory member, so a/, a/b/ and docs/ must be derived from the paths.
std::vector<BuiltMember> sampleMembers() {
    return {{"docs/readme.txt", "hello\n"}, {"a/b/c.txt", "deep file\n"}, {"top.txt", "top\n"}};
}

// An archive behind the bytes of an executable, as self-extractors are.
std::string selfExtracting(const std::string& archive) {
    // The archive starts 5002 bytes in, so a reader must look past the start of the file to find
    // it.
    return "MZ" + std::string(5000, '\x90') + archive;
}

// Every format lists the same small tree and shows it level by level.
struct FormatCase {
    const char* label;
    int type;
    std::string bytes; // empty: the fixture file named `label`
};

class EveryFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(EveryFormat, ListsTheTreeLevelByLevel) {
    const FormatCase& c = GetParam();
    test::TempDir dir;
    CArchive archive;
    int result = c.bytes.empty() ? archive.open(Westring::fromUtf8(fixture(c.label).c_str()))
                                 : test::openBytes(archive, dir, c.label, c.bytes);
    ASSERT_EQ(result, 0) << (archive.error() ? archive.error() : "");
    EXPECT_EQ(archive.type(), c.type);
    EXPECT_EQ(files(archive), kSampleFiles);
    // Directories are listed with a trailing slash, and ".." heads every level, even the root.
    EXPECT_EQ(level(archive, ""), (Lines{"..", "a/", "docs/", "top.txt"}));
    EXPECT_EQ(level(archive, "a"), (Lines{"..", "b/"}));
    EXPECT_EQ(level(archive, "a/b"), (Lines{"..", "c.txt"}));
    EXPECT_EQ(level(archive, "docs"), (Lines{"..", "readme.txt"}));
}

INSTANTIATE_TEST_SUITE_P(
    Archives, EveryFormat,
    ::testing::Values(
        FormatCase{"sample.zip", kArchiveZip, ""}, FormatCase{"sfx.exe", kArchiveZip, ""},
        FormatCase{"sample.tar", kArchiveTar, ""}, FormatCase{"sample.7z", kArchiveSevenZip, ""},
        FormatCase{"sample.arj", kArchiveArj, ""},
        FormatCase{"built.rar", kArchiveRar, ArchiveBuilder::rar(sampleMembers())},
        FormatCase{"unicode.rar", kArchiveRar, ArchiveBuilder::rar(sampleMembers(), true)},
        FormatCase{"sfx.rar", kArchiveRar, selfExtracting(ArchiveBuilder::rar(sampleMembers()))},
        FormatCase{"sfx.arj", kArchiveArj, selfExtracting(test::readFile(fixture("sample.arj")))},
        FormatCase{"sfx.ace", kArchiveAce, selfExtracting(ArchiveBuilder::ace(sampleMembers()))},
        FormatCase{"sfx.lzh", kArchiveLharc,
                   selfExtracting(ArchiveBuilder::lha(sampleMembers(), 1))},
        FormatCase{"built.ace", kArchiveAce, ArchiveBuilder::ace(sampleMembers())},
        FormatCase{"built.ha", kArchiveHa, ArchiveBuilder::ha(sampleMembers())},
        FormatCase{"level0.lzh", kArchiveLharc, ArchiveBuilder::lha(sampleMembers(), 0)},
        FormatCase{"level1.lzh", kArchiveLharc, ArchiveBuilder::lha(sampleMembers(), 1)},
        FormatCase{"level2.lzh", kArchiveLharc, ArchiveBuilder::lha(sampleMembers(), 2)}),
    [](const ::testing::TestParamInfo<FormatCase>& info) {
        // Test names allow only letters and digits, so "sfx.rar" becomes "sfx_rar".
        std::string name = info.param.label;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// One-member formats name their member after the stored name or the file.
TEST(SingleMember, NamesComeFromTheHeaderOrTheFileName) {
    // The expected results show the rules: without a stored name the file name minus ".gz" is used
    // ("noname"), ".tgz" yields a ".tar" member, and the bzip2 size is shown as "?".
    struct Case {
        const char* file;
        int type;
        Lines expected;
    } cases[] = {
        {"sample.gz", kArchiveGzip, {"top.txt 4"}},
        {"noname.gz", kArchiveGzip, {"noname 4"}},
        {"src.tgz", kArchiveGzip, {"src.tar 10240"}},
        {"notes.txt.bz2", kArchiveBzip2, {"notes.txt ?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CArchive archive;
        ASSERT_EQ(archive.open(Westring::fromUtf8(fixture(c.file).c_str())), 0);
        EXPECT_EQ(archive.type(), c.type);
        EXPECT_EQ(files(archive), c.expected);
    }
}

TEST(TarListing, DotPrefixedMembersSitAtTheRootAndLongNamesAreWhole) {
    CArchive archive;
    ASSERT_EQ(archive.open(Westring::fromUtf8(fixture("dots.tar").c_str())), 0);
    // The 150-character directory name must survive whole in both the flat list and the root
    // level.
    std::string longName(150, 'n');
    EXPECT_EQ(files(archive), (Lines{longName + "/file.txt 5", "x 2"}));
    EXPECT_EQ(level(archive, ""), (Lines{"..", longName + "/", "x"}));
    const ArchiveEntry* x = archive.member(L"", L"x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->dotPrefixed, 1);
}

TEST(TarListing, AnEmptyTarIsNoArchive) {
    CArchive archive;
    // An empty tar is refused with ENOEXEC, leaves the type at none and sets no error text.
    EXPECT_EQ(archive.open(Westring::fromUtf8(fixture("empty.tar").c_str())), ENOEXEC);
    EXPECT_EQ(archive.type(), kArchiveNone);
    EXPECT_EQ(archive.error(), nullptr);
}

TEST(ZipListing, Zip64SizesBeyondFourGibibytesAreTrue) {
    test::TempDir dir;
    std::string path = dir / "big.zip";
    // 5 << 30 is 5368709120, above the 4294967295 limit of a 32-bit size, so only the ZIP64 fields
    // can carry it.
    const uint64_t size = 5ull << 30;
    ASSERT_TRUE(ArchiveBuilder::writeSparseZip64(path, size));
    CArchive archive;
    ASSERT_EQ(archive.open(Westring::fromUtf8(path.c_str())), 0)
        << (archive.error() ? archive.error() : "");
    EXPECT_EQ(files(archive), (Lines{"big.bin " + std::to_string(size)}));
}

TEST(ZipListing, ImplicitDirectoriesAppearOneLevelAtATime) {
    test::TempDir dir;
    CArchive archive;
    ASSERT_EQ(test::openBytes(archive, dir, "one.zip", ArchiveBuilder::zip({{"a/b/c.txt", "x"}})),
              0);
    EXPECT_EQ(level(archive, ""), (Lines{"..", "a/"}));
    EXPECT_EQ(level(archive, "a"), (Lines{"..", "b/"}));
    EXPECT_EQ(level(archive, "a/b"), (Lines{"..", "c.txt"}));
    // Asking for the level of a file's path yields only "..".
    EXPECT_EQ(level(archive, "a/b/c.txt"), (Lines{".."}));
}

// "-" sorts before "/" in plain character order; the store keeps a
// directory's whole subtree together all the same.
TEST(ZipListing, NeighbouringNamesDoNotSplitADirectory) {
    test::TempDir dir;
    CArchive archive;
    std::string bytes = ArchiveBuilder::zip(
        {{"a-b/x", "1"}, {"a/y", "22"}, {"a/b/z", "333"}, {"a/", "", true}, {"a.txt", "4444"}});
    ASSERT_EQ(test::openBytes(archive, dir, "n.zip", bytes), 0);
    // The order follows character values: '-' (0x2D) < '.' (0x2E) < '/' (0x2F), which places
    // "a-b/" and "a.txt" before "a/".
    EXPECT_EQ(level(archive, ""), (Lines{"..", "a-b/", "a.txt", "a/"}));
    EXPECT_EQ(level(archive, "a"), (Lines{"..", "b/", "y"}));
    uint64_t size = 0;
    int count = 0;
    // Under "a" only the files count: y (2) + z (3) = 5 bytes in 2 files, not the "a/" entry. The
    // root call gives 10 bytes and 4 files, not 15 and 6, so each call sets its outputs rather
    // than adding to them.
    archive.directorySize(L"a", size, count);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(count, 2);
    archive.directorySize(L"", size, count);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(count, 4);
}

TEST(ZipListing, DatesAndTimesPassThroughAndUnixTimesAreLocal) {
    test::TempDir dir;
    CArchive zip, ha;
    ASSERT_EQ(test::openBytes(zip, dir, "d.zip", ArchiveBuilder::zip({{"f", "1"}})), 0);
    const ArchiveEntry* f = zip.member(L"", L"f");
    ASSERT_NE(f, nullptr);
    // The ZIP date and time are the two halves of the default dosTime 0x52CF6C5C, passed through
    // unchanged.
    EXPECT_EQ(f->date, 0x52CF);
    EXPECT_EQ(f->time, 0x6C5C);
    ASSERT_EQ(test::openBytes(ha, dir, "d.ha", ArchiveBuilder::ha({{"f", "1"}})), 0);
    // HA stores a Unix time, which the reader must convert to local DOS time.
    DosDateTime local = DosDateTime::fromTime(1623760496);
    EXPECT_EQ(ha.member(L"", L"f")->date, local.date);
    EXPECT_EQ(ha.member(L"", L"f")->time, local.time);
}

// Stored paths are outside input: none may point above the archive's root.
TEST(UnsafePaths, AreShownUnderSafeNames) {
    test::TempDir dir;
    CArchive archive;
    std::string bytes = ArchiveBuilder::zip({{"../escape.txt", "1"},
                                             {"/etc/passwd", "2"},
                                             {"a//b.txt", "3"},
                                             {"..\\up\\win.txt", "4"},
                                             {"ok/../../x.txt", "5"},
                                             {"./fine.txt", "6"},
                                             {"..", "7"}});
    ASSERT_EQ(test::openBytes(archive, dir, "evil.zip", bytes), 0);
    // Seven members give six lines: ".." disappears, backslashes count as separators, leading "/",
    // "../" and "./" go, doubled slashes collapse, and "ok/../../x.txt" keeps only "ok/x.txt".
    EXPECT_EQ(files(archive), (Lines{"a/b.txt 1", "escape.txt 1", "etc/passwd 1", "fine.txt 1",
                                     "ok/x.txt 1", "up/win.txt 1"}));
    const ArchiveEntryStore& store = archive.entries();
    for (int i = 0; i < store.count(); ++i) {
        const ArchiveEntry* e = store.peek(i);
        SCOPED_TRACE(test::utf8(e->name));
        bool fine = std::wstring(e->name) == L"fine.txt";
        // Every stored entry except fine.txt is flagged as renamed; fine.txt only has its "./"
        // noted in dotPrefixed.
        EXPECT_EQ(bool(e->flags & kArchiveRenamed), !fine);
        EXPECT_EQ(e->dotPrefixed, fine ? 1 : 0);
    }
}

TEST(Names, EightBitNamesUseTheCodePageUnlessTheyAreUtf8) {
    test::TempDir dir;
    CArchive archive;
    std::string bytes = ArchiveBuilder::zip({{"\x81"
                                              "ber.txt",
                                              "1"},
                                             {"\xC3\xBC"
                                              "tf.txt",
                                              "2"}});
    ASSERT_EQ(test::openBytes(archive, dir, "cp.zip", bytes), 0);
    // The first name's byte is not valid UTF-8 and is decoded by code page, while the second name
    // is valid UTF-8 and passes through; both must come out with the same leading UTF-8 sequence.
    EXPECT_EQ(files(archive), (Lines{"\xC3\xBC"
                                     "ber.txt 1",
                                     "\xC3\xBC"
                                     "tf.txt 1"}));
}

TEST(Names, RarUnicodeNamesDecode) {
    test::TempDir dir;
    CArchive archive;
    std::string name = "\xD0\xB6\xD1\x83\xD1\x80/\xE6\x97\xA5\xE6\x9C\xAC.txt";
    ASSERT_EQ(test::openBytes(archive, dir, "u.rar", ArchiveBuilder::rar({{name, "abc"}}, true)),
              0);
    // The path, which includes a directory, must come back byte for byte, with the size 3 from
    // "abc".
    EXPECT_EQ(files(archive), (Lines{name + " 3"}));
}

TEST(Names, LhaMetadataMembersAreLeftOut) {
    test::TempDir dir;
    CArchive archive;
    std::string bytes =
        ArchiveBuilder::lha({{"EAS/data", "1"}, {"APPLY-EA.CMD", "2"}, {"keep.txt", "3"}}, 2);
    ASSERT_EQ(test::openBytes(archive, dir, "ea.lzh", bytes), 0);
    // Only keep.txt is listed; the EAS/ member and APPLY-EA.CMD are dropped at level 2.
    EXPECT_EQ(files(archive), (Lines{"keep.txt 1"}));
}

} // namespace
