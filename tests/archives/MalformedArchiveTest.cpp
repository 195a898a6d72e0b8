/*
 * Feeds damaged byte strings to ArchiveRecognizer and checks that ZIP and RAR damage ends with the
 * expected error text. It also checks that every prefix and one-byte change of each sample lists a
 * bounded number of entries. Finally it checks that MemberPath splits stored member names into a
 * directory and a name, flagging dot prefixes, rewritten paths and trailing slashes. listBytes
 * reads from memory and folds the result into an Outcome.
 */
#include "archives/ArchiveRecognizer.h"
#include "archives/MemberPath.h"
#include "archives/MemoryArchiveSource.h"
#include "tests/archives/ArchiveBuilder.h"
#include "tests/archives/ListingHelpers.h"

#include <gtest/gtest.h>

namespace {

using test::ArchiveBuilder;
using test::put16;
using test::put32;

struct Outcome {
    int type;
    std::string error;
    int count;
};

Outcome listBytes(const std::string& bytes) {
    MemoryArchiveSource source(bytes.data(), bytes.size());
    ArchiveListing listing;
    int type = ArchiveRecognizer::read(source, listing, L"file.bin");
    // A null error becomes "", so EXPECT_EQ can compare it with the expected text.
    return {type, listing.error() ? listing.error() : "", listing.count};
}

// Builds a 22-byte ZIP end-of-central-directory record: the signature, two disk numbers of 0, one
// entry on this disk and one in all, then the directory size and offset, and an empty comment.
std::string endRecord(uint32_t directoryOffset, uint32_t directorySize = 0) {
    std::string out = "PK\5\6";
    put16(out, 0);
    put16(out, 0);
    put16(out, 1);
    put16(out, 1);
    put32(out, directorySize);
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

TEST(MalformedZip, EndsWithItsErrorMessage) {
    std::string good = ArchiveBuilder::zip({{"f.txt", "data"}});
    std::string hugeName = good;
    // The name length field of the central header.
    size_t central = good.find("PK\1\2");
    // Raises the stored name length to 0x7FFF, far more bytes than follow in the archive.
    hugeName[central + 28] = char(0xFF);
    hugeName[central + 29] = char(0x7F);
    // Each filler archive is 4 + 30 bytes, or 56 with the record, so offset 100000 lies past its
    // end, while offset 8 points into the 'x' filler where no central header begins.
    struct Case {
        const char* label;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"no end record", "PK\3\4" + std::string(100, 'x'), "Central directory not found in"},
        {"end record cut short", "PK\3\4" + std::string(30, 'x') + "PK\5\6\0\0",
         "ZIP corrupt, cannot read file list"},
        {"directory beyond the file", "PK\3\4" + std::string(30, 'x') + endRecord(100000),
         "ZIP corrupt, nonsense header read"},
        {"directory on other bytes", "PK\3\4" + std::string(30, 'x') + endRecord(8),
         "ZIP corrupt, bad central directory"},
        {"name too long", hugeName, "ZIP corrupt, cannot read file list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Outcome outcome = listBytes(c.bytes);
        EXPECT_EQ(outcome.type, kArchiveZip);
        EXPECT_EQ(outcome.error, c.error);
    }
}

TEST(MalformedRar, BadHeadersEndWithAnError) {
    std::string signature("Rar!\x1A\x07\x00", 7);
    std::string tooSmall = signature;
    put16(tooSmall, 0);
    tooSmall += char(0x73);
    put16(tooSmall, 0);
    put16(tooSmall, 3); // below the 7 bytes of the base header
    // Byte 9 comes after the 7 signature bytes and the 2-byte CRC, so it is the type of the first
    // block.
    std::string notMain = ArchiveBuilder::rar({{"f", "1"}});
    notMain[9] = char(0x74); // the first block claims to be a file
    for (const std::string& bytes : {tooSmall, notMain}) {
        Outcome outcome = listBytes(bytes);
        EXPECT_EQ(outcome.type, kArchiveRar);
        EXPECT_EQ(outcome.error, "Error in RAR header");
    }
}

std::vector<std::string> everySample() {
    std::vector<test::BuiltMember> members = {
        {"docs/readme.txt", "hello\n"}, {"a/b/", "", true}, {"top.txt", "top\n"}};
    // Eight samples are built from the same three members, one of them a directory; the seven
    // fixture files follow.
    std::vector<std::string> out = {
        ArchiveBuilder::zip(members),       ArchiveBuilder::rar(members),
        ArchiveBuilder::rar(members, true), ArchiveBuilder::ace(members),
        ArchiveBuilder::ha(members),        ArchiveBuilder::lha(members, 0),
        ArchiveBuilder::lha(members, 1),    ArchiveBuilder::lha(members, 2)};
    for (const char* name : {"sample.zip", "sample.tar", "sample.7z", "sample.arj", "sample.gz",
                             "notes.txt.bz2", "dots.tar"})
        out.push_back(test::readFile(test::fixture(name)));
    return out;
}

// Every prefix and every one-byte change of every sample lists without
// reading outside it or looping: the list just ends early, or an error
// ends it. (The sanitizer build makes a stray read fatal.)
TEST(MalformedAny, TruncatedAndDamagedArchivesEndQuietly) {
    for (const std::string& sample : everySample()) {
        ASSERT_FALSE(sample.empty());
        // Lengths run from 0 to the full size, so both the empty input and the intact sample are
        // listed; the bound catches a reader that repeats or invents entries on cut input.
        for (size_t length = 0; length <= sample.size(); ++length)
            EXPECT_LE(listBytes(sample.substr(0, length)).count, 10);
        for (size_t at = 0; at < sample.size() && at < 2048; ++at) {
            std::string damaged = sample;
            // XOR with 0xA5 always changes the byte; only the first 2048 positions are damaged,
            // which caps the copies made from large fixtures.
            damaged[at] = char(damaged[at] ^ 0xA5);
            EXPECT_LE(listBytes(damaged).count, 100) << at;
        }
    }
}

struct PathCase {
    const wchar_t* stored;
    const wchar_t* directory;
    const wchar_t* name;
    bool dot, renamed, directoryMark;
};

TEST(MemberPathParse, SplitsAndMakesSafe) {
    // Backslashes become "/", and a "./" in the middle is dropped without a flag. A "..", a
    // leading "/" or an empty segment sets renamed. For "a/../../b/" the directory stays "a", so
    // ".." never climbs above it.
    const PathCase cases[] = {
        {L"a/b/c.txt", L"a/b", L"c.txt", false, false, false},
        {L"a\\b\\c", L"a/b", L"c", false, false, false},
        {L"./x", L"", L"x", true, false, false},
        {L"./d/", L"", L"d", true, false, true},
        {L"d/./e", L"d", L"e", false, false, false},
        {L"../x", L"", L"x", false, true, false},
        {L"/abs/y", L"abs", L"y", false, true, false},
        {L"a//b", L"a", L"b", false, true, false},
        {L"a/../../b/", L"a", L"b", false, true, true},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(test::utf8(c.stored));
        MemberPath path;
        ASSERT_TRUE(path.parse(c.stored, std::wcslen(c.stored)));
        EXPECT_EQ(path.directory, c.directory);
        EXPECT_EQ(path.name, c.name);
        EXPECT_EQ(path.dotPrefixed, c.dot);
        EXPECT_EQ(path.renamed, c.renamed);
        EXPECT_EQ(path.trailingSlash, c.directoryMark);
    }
    // Names that leave nothing once dots and slashes are removed make parse return false.
    for (const wchar_t* nothing : {L"", L".", L"./", L"/", L"..", L"../..//"}) {
        MemberPath path;
        EXPECT_FALSE(path.parse(nothing, std::wcslen(nothing))) << test::utf8(nothing);
    }
}

} // namespace
