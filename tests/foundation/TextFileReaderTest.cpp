/*
 * Tests TextFileReader: choosing an encoding from byte order marks or a content scan, splitting
 * lines and recording their end style, decoding UTF-8 and counting invalid bytes, stepping
 * backwards, converting code pages and writing files. A fixture owns a temporary directory and one
 * reader; openWith rewrites a file and reopens the reader on it, and lines() drains readLine. The
 * heaviest tests build a reference line split from getChar alone and require readLine to match it
 * line by line, read position included. They repeat this at each vector decoding level and with
 * sequences placed across BlockCacheFile block boundaries.
 */
#include "foundation/TextFileReader.h"
#include "foundation/FileNameCodec.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test gets a fresh directory and reader; the reader is reopened many times within one test.
struct TextFixture : ::testing::Test {
    test::TempDir dir;
    TextFileReader reader;

    // Overwrites the file "t" with the given bytes each time and returns the open result, which
    // the tests require to be 0.
    int openWith(const std::string& bytes, EncodingMode mode = EncodingUndetermined) {
        return reader.open(FileNameCodec::toWide(dir.write("t", bytes).c_str()), 0, mode);
    }
    // Reads data with getChar() and then with readLine() at every decoding
    // level: the lines, the read position after each, the invalid bytes
    // and the line end style must agree.
    void expectLinesAgree(const std::string& data, bool nulFlag);
    // Reads lines until readLine returns null. The length check requires that each returned line
    // be zero-terminated and contain no zero character before its end.
    std::vector<std::wstring> lines() {
        std::vector<std::wstring> result;
        int length;
        while (const wchar_t* line = reader.readLine(length)) {
            EXPECT_EQ(static_cast<int>(std::wstring(line).size()), length);
            result.emplace_back(line, length);
        }
        return result;
    }
};

using TextFileDetection = TextFixture;
using TextFileReading = TextFixture;
using TextFileWriting = TextFixture;

// Builds a string from byte values so that zeros and high bytes can be placed where a literal
// would end or need escapes; for example {0xFF, 0xFE, 0, 0} gives four bytes.
std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list)
        s += static_cast<char>(b);
    return s;
}

// Interleaves a zero after each character, so "ab" becomes 'a', 0, 'b', 0; this is correct only
// for ASCII input.
std::string utf16le(const std::string& ascii) {
    std::string s;
    for (char c : ascii)
        s += std::string(1, c) + '\0';
    return s;
}

} // namespace

// In the "utf16be" case, the 10 bytes of utf16le("a b\nc") lose their final zero and gain a
// leading one, giving 0 'a' 0 ' ' ... 0 'c', which is big-endian text. A mark overrides the
// caller's mode, and without a mark a caller's mode other than Undetermined is kept.
TEST_F(TextFileDetection, ByteOrderMarksAndContentScans) {
    struct Case {
        const char* name;
        std::string data;
        EncodingMode given;
        EncodingMode want;
        // Length of the byte order mark; a value above zero means a mark is expected, and reading
        // starts after it.
        int dataStart;
    } cases[] = {
        // FF FE 00 00 is UTF-32LE, even if meant as UTF-16LE with a U+0000.
        {"utf32le mark", bytes({0xFF, 0xFE, 0, 0, 'a', 0, 0, 0}), EncodingUndetermined,
         EncodingUtf32LE, 4},
        {"utf32be mark", bytes({0, 0, 0xFE, 0xFF, 0, 0, 0, 'a'}), EncodingUndetermined,
         EncodingUtf32BE, 4},
        {"utf16le mark", bytes({0xFF, 0xFE, 'a', 0}), EncodingUndetermined, EncodingUtf16LE, 2},
        {"utf16be mark", bytes({0xFE, 0xFF, 0, 'a'}), EncodingUndetermined, EncodingUtf16BE, 2},
        {"utf8 mark",
         "\xEF\xBB\xBF"
         "a",
         EncodingUndetermined, EncodingUtf8, 3},
        {"mark beats the caller",
         "\xEF\xBB\xBF"
         "a",
         EncodingCodePage, EncodingUtf8, 3},
        {"pure ascii", "plain text\n", EncodingUndetermined, EncodingUtf8, 0},
        {"empty", "", EncodingUndetermined, EncodingUtf8, 0},
        {"utf8 sequence", "caf\xC3\xA9\n", EncodingUndetermined, EncodingUtf8, 0},
        {"latin-1 byte", "\xE9 ", EncodingUndetermined, EncodingCodePage, 0},
        {"truncated sequence", "ab\xE2\x82", EncodingUndetermined, EncodingCodePage, 0},
        {"caller's choice stays", "\xE9 ", EncodingUtf16BE, EncodingUtf16BE, 0},
        {"utf16le spaces and line feeds", utf16le("a b\nc d\n"), EncodingUndetermined,
         EncodingUtf16LE, 0},
        {"utf16le without line feed", utf16le("a b c"), EncodingUndetermined, EncodingCodePage, 0},
        {"utf16be", '\0' + utf16le("a b\nc").substr(0, 9), EncodingUndetermined, EncodingUtf16BE,
         0},
        {"utf32le", bytes({'a', 0, 0, 0, ' ', 0, 0, 0, 'b', 0, 0, 0}), EncodingUndetermined,
         EncodingUtf32LE, 0},
        {"utf32be", bytes({0, 0, 0, 'a', 0, 0, 0, '\n'}), EncodingUndetermined, EncodingUtf32BE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reader is reused across cases, so each open must reset the encoding, the mark and
        // the read position.
        ASSERT_EQ(openWith(c.data, c.given), 0);
        EXPECT_EQ(reader.encoding(), c.want);
        EXPECT_EQ(reader.hasByteOrderMark(), c.dataStart > 0);
        EXPECT_EQ(reader.dataStart(), c.dataStart);
        EXPECT_EQ(reader.readPosition(), c.dataStart);
    }
}

// The 0xE9 comes right after DetectionLimit plain bytes and so is never scanned. In the second
// file C3 is the last scanned byte and A9 lies past the limit.
TEST_F(TextFileDetection, OnlyTheFirst32KiBCount) {
    std::string data(TextFileReader::DetectionLimit, 'a');
    data += "\xE9 latin-1 after the scanned part";
    ASSERT_EQ(openWith(data), 0);
    EXPECT_EQ(reader.encoding(), EncodingUtf8);
    // A sequence cut by the limit is no evidence against UTF-8.
    std::string cut(TextFileReader::DetectionLimit - 1, 'a');
    cut += "\xC3\xA9 \xC3\xA9";
    ASSERT_EQ(openWith(cut), 0);
    EXPECT_EQ(reader.encoding(), EncodingUtf8);
}

// In "lf cr pairs", "\n\r" counts as one line end, while "\n\n" and "\r\r" each give two ends and
// an empty line. The first end decides the style, and a lone CR selects CrLf. A zero byte ends a
// line without deciding the style.
TEST_F(TextFileReading, LineEndsAndStyle) {
    struct Case {
        const char* name;
        std::string data;
        std::vector<std::wstring> lines;
        TextFileReader::LineEndStyle style;
        // Whether the last line ended with a line end or with the end of the file.
        bool lastTerminated;
        EncodingMode mode = EncodingUndetermined;
    } cases[] = {
        {"crlf", "a\r\nb\n", {L"a", L"b"}, TextFileReader::LineEndCrLf, true},
        {"lf, unterminated", "a\nb", {L"a", L"b"}, TextFileReader::LineEndLf, false},
        {"lf cr pairs",
         "a\n\rb\n\nc\r\rd",
         {L"a", L"b", L"", L"c", L"", L"d"},
         TextFileReader::LineEndLf,
         false},
        {"lone cr", "a\rb\r", {L"a", L"b"}, TextFileReader::LineEndCrLf, true},
        {"nothing", "", {}, TextFileReader::LineEndUndecided, false},
        // (A zero byte would make detection choose a code page.)
        {"nul ends a line",
         std::string("x\0y", 3),
         {L"x", L"y"},
         TextFileReader::LineEndUndecided,
         false,
         EncodingUtf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(openWith(c.data, c.mode), 0);
        EXPECT_EQ(lines(), c.lines);
        EXPECT_EQ(reader.lineEndStyle(), c.style);
        EXPECT_EQ(reader.lastLineTerminated(), c.lastTerminated);
    }
}

// With the flag cleared, the zero neither ends the line nor disappears; it becomes a space inside
// it.
TEST_F(TextFileReading, NulReadsAsSpaceWhenTheFlagIsClear) {
    ASSERT_EQ(openWith(std::string("x\0y\n", 4), EncodingUtf8), 0);
    reader.setNulFlag(false);
    EXPECT_EQ(lines(), (std::vector<std::wstring>{L"x y"}));
}

// An invalid byte reads as itself with the top bit cleared: BF gives '?', C3 followed by 'A' gives
// 'C', and FF gives 0x7F. Each of these three is counted.
TEST_F(TextFileReading, Utf8DecodingAndInvalidBytes) {
    ASSERT_EQ(openWith("h\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80|\xBF|\xC3"
                       "A|\xFF",
                       EncodingUtf8),
              0);
    std::wstring got;
    for (int c; (c = reader.getChar()) >= 0;)
        got += static_cast<wchar_t>(c);
    EXPECT_EQ(got, std::wstring(L"h\u00E9\u20AC\U0001F600|?|CA|\x7F"));
    EXPECT_EQ(reader.invalidCount(), 3);

    // A sequence cut by the end of the file reads as nothing and is not counted as invalid.
    ASSERT_EQ(openWith("a\xE2\x82", EncodingUtf8), 0);
    EXPECT_EQ(reader.invalidCount(), 0);
    EXPECT_EQ(reader.getChar(), 'a');
    // Once at the end, getChar keeps returning -1.
    EXPECT_EQ(reader.getChar(), -1);
    EXPECT_EQ(reader.getChar(), -1);
}

// Lines longer than the first line buffer, and multi-byte characters that
// straddle the cache's block boundaries, read exactly as they were written.
TEST_F(TextFileReading, LongLinesAndCharactersAcrossBlocks) {
    std::string data;
    std::vector<std::wstring> want;
    std::wstring longLine(100000, L'x');
    longLine += L"\u00E9";
    data += std::string(100000, 'x') + "\xC3\xA9\n";
    want.push_back(longLine);
    for (int i = 0; i < 3000; ++i) {
        // Line i has i % 37 copies of letter 'a' + i % 26; for example, i = 40 gives "ooo"
        // followed by the euro sign.
        std::string line(static_cast<size_t>(i % 37), 'a' + i % 26);
        std::wstring wline(line.begin(), line.end());
        line += "\xE2\x82\xAC";
        wline += L'\u20AC';
        data += line + "\r\n";
        want.push_back(wline);
    }
    ASSERT_EQ(openWith(data), 0);
    EXPECT_EQ(reader.encoding(), EncodingUtf8);
    EXPECT_EQ(lines(), want);
    EXPECT_EQ(reader.invalidCount(), 0);
}

// Sequences cut by a block boundary and invalid bytes inside a block read
// the same through readLine() as through getChar().
TEST_F(TextFileReading, LinesAgreeWithCharacterReading) {
    const int64_t block = BlockCacheFile::BlockSize;
    std::string data(static_cast<size_t>(block - 1), 'a');
    data += "\xE2\x82\xAC\n"; // across the first boundary
    data += std::string(static_cast<size_t>(block - 5), 'b');
    data += "\xF0\x9F\x98\x80|\xBF|\xC3"
            "A|\xFF\xC3\xA9\r\n";          // across the second
    data += std::string(40, 'c') + "\xC3"; // cut by the end
    ASSERT_EQ(openWith(data, EncodingUtf8), 0);
    // Splitting on '\n' and dropping '\r' is enough here because the data uses only LF and CRLF.
    // The unterminated last line leaves no trailing empty entry.
    std::vector<std::wstring> byChars(1);
    for (int c; (c = reader.getChar()) >= 0;) {
        if (c == '\n')
            byChars.emplace_back();
        else if (c != '\r')
            byChars.back() += static_cast<wchar_t>(c);
    }
    int invalid = reader.invalidCount();
    // The three invalid bytes are BF, the C3 before 'A' and FF. The trailing C3 is not counted.
    EXPECT_EQ(invalid, 3);
    // Reopening restarts the invalid count, so the two totals can be compared directly.
    ASSERT_EQ(openWith(data, EncodingUtf8), 0);
    EXPECT_EQ(lines(), byChars);
    EXPECT_EQ(reader.invalidCount(), invalid);
    EXPECT_EQ(byChars[0].back(), L'\u20AC');
}

// readLine() decodes whole cached blocks in bulk and leaves only what it
// cannot settle to the character decoder. Whatever the mix of bytes, and
// wherever the block boundaries fall, the lines, and the read position after
// each, must be those that getChar() and the line-end rules give.
struct LineSplit {
    std::vector<std::wstring> lines;
    std::vector<int64_t> positions; // the read position after each line
    TextFileReader::LineEndStyle style = TextFileReader::LineEndUndecided;
    bool lastTerminated = false;
    int invalid = 0;
};

// Reference split using only getChar. A line ends at '\n', '\r' or a zero character. The first CR
// or LF decides the style, while a zero does not. A CR and an LF that are adjacent in either order
// form one end: their sum is 23, and the check that they differ rejects "\r\r" (26) and "\n\n"
// (20). A terminated line's position is the read position after its last end character; the final
// unterminated line takes the position where getChar ran out.
LineSplit splitByCharacters(TextFileReader& reader) {
    std::vector<int> chars;
    std::vector<int64_t> after; // the read position after each character
    for (int c; (c = reader.getChar()) >= 0;) {
        chars.push_back(c);
        after.push_back(reader.readPosition());
    }
    LineSplit split;
    split.invalid = reader.invalidCount();
    size_t i = 0;
    while (i < chars.size()) {
        std::wstring line;
        while (i < chars.size() && chars[i] != '\n' && chars[i] != '\r' && chars[i] != 0)
            line += static_cast<wchar_t>(chars[i++]);
        // Overwritten for every line, so the value that remains describes the last line.
        split.lastTerminated = i < chars.size();
        if (split.lastTerminated) {
            int first = chars[i++];
            if (first != 0 && split.style == TextFileReader::LineEndUndecided)
                split.style =
                    first == '\r' ? TextFileReader::LineEndCrLf : TextFileReader::LineEndLf;
            if (first != 0 && i < chars.size() && chars[i] + first == '\r' + '\n' &&
                chars[i] != first)
                ++i;
        }
        split.lines.push_back(line);
        split.positions.push_back(split.lastTerminated ? after[i - 1] : reader.readPosition());
    }
    return split;
}

// The same record built from readLine and from the reader's own style and termination flags.
LineSplit splitByLines(TextFileReader& reader) {
    LineSplit split;
    int length;
    while (const wchar_t* line = reader.readLine(length)) {
        split.lines.emplace_back(line, length);
        split.positions.push_back(reader.readPosition());
    }
    split.invalid = reader.invalidCount();
    split.style = reader.lineEndStyle();
    split.lastTerminated = reader.lastLineTerminated();
    return split;
}

// Every decoding path the processor runs: one character at a time, 16-byte
// and 32-byte groups (levels above the processor's are clamped to it).
const int kVectorLevels[] = {0, 1, 2};

// Sets the process-wide vector level and restores level 2 on scope exit, so that a failing
// assertion that returns early does not leave later tests on a lower level.
struct VectorLevel {
    explicit VectorLevel(int level) { TextFileReader::setVectorLevel(level); }
    ~VectorLevel() { TextFileReader::setVectorLevel(2); }
};

// The size is asserted first so that indexing stays inside both vectors; the first mismatch stops
// the comparison and names its line.
void expectSameSplit(const LineSplit& got, const LineSplit& want) {
    ASSERT_EQ(got.lines.size(), want.lines.size());
    for (size_t i = 0; i < got.lines.size(); ++i) {
        ASSERT_EQ(got.lines[i], want.lines[i]) << "line " << i;
        ASSERT_EQ(got.positions[i], want.positions[i]) << "line " << i;
    }
    EXPECT_EQ(got.invalid, want.invalid);
    EXPECT_EQ(got.style, want.style);
    EXPECT_EQ(got.lastTerminated, want.lastTerminated);
}

// Reads data with getChar() and then with readLine() at every level.
// One opening serves every reading (opening is the slow part); the invalid
// bytes are counted on.
void TextFixture::expectLinesAgree(const std::string& data, bool nulFlag) {
    // Each level rewinds to the data start and resets the style to Undecided, so readLine decides
    // the style afresh as the reference does. The invalid count keeps growing across readings
    // without a reopen, so the earlier total is subtracted.
    ASSERT_EQ(openWith(data, EncodingUtf8), 0);
    reader.setNulFlag(nulFlag);
    const LineSplit want = splitByCharacters(reader);
    for (int level : kVectorLevels) {
        SCOPED_TRACE(testing::Message() << "vector level " << level);
        VectorLevel use(level);
        const int invalidBefore = reader.invalidCount();
        reader.setReadPosition(reader.dataStart());
        reader.setLineEndStyle(TextFileReader::LineEndUndecided);
        LineSplit got = splitByLines(reader);
        got.invalid -= invalidBefore;
        expectSameSplit(got, want);
    }
}

TEST_F(TextFileReading, LinesAgreeWithCharactersForAnyMixOfBytes) {
    // Pieces chosen to meet every path: plain runs of many lengths, each
    // length of sequence, invalid, cut and over-long sequences (C0 80 is NUL,
    // C0 8A is LF), tabs and the line ends in every pairing.
    const std::vector<std::string> pieces = {"a",
                                             "plain text ",
                                             std::string(17, 'x'),
                                             std::string(40, 'y'),
                                             "\t",
                                             "\xC3\xA9",
                                             "\xE2\x82\xAC",
                                             "\xF0\x9F\x98\x80",
                                             "\xD0\xBF\xD1\x80",
                                             "\xBF",
                                             "\x80\x80",
                                             "\xC3",
                                             "\xE2\x82",
                                             "\xF0\x9F\x98",
                                             "\xF8",
                                             "\xFF",
                                             "\xC0\x80",
                                             "\xC0\x8A",
                                             "\xE0\x80\x8D",
                                             "\xF0\x80\x80\x8A",
                                             "\xF7\xBF\xBF\xBF",
                                             "\n",
                                             "\r",
                                             "\r\n",
                                             "\n\r",
                                             std::string(1, '\0')};
    // Fixed seed, so every run builds the same data and a failing round can be reproduced.
    uint32_t seed = 12345;
    auto next = [&seed] {
        // The unsigned arithmetic wraps modulo 2^32. The shift drops the low bits, whose period is
        // short in a power-of-two linear congruential generator.
        seed = seed * 1103515245 + 12345;
        return seed >> 8;
    };
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        // Up to three blocks, so that sequences and line ends fall across
        // block boundaries at many offsets.
        size_t target = 1 + next() % static_cast<uint32_t>(3 * BlockCacheFile::BlockSize);
        // Some rounds are mostly well-formed text, some mostly faults.
        size_t usual = round % 3 == 0 ? pieces.size() : 9;
        std::string data;
        while (data.size() < target) {
            // Rounds other than every third draw mostly from the first nine pieces, which are well
            // formed. One draw in eight takes any piece.
            size_t k = next() % 8 == 0 ? next() % pieces.size() : next() % usual;
            data += pieces[k];
        }
        for (bool nulFlag : {true, false}) {
            SCOPED_TRACE(nulFlag);
            expectLinesAgree(data, nulFlag);
            // A fatal failure inside the helper returns only from the helper, so the loop stops
            // here rather than repeating the failure in every round.
            if (HasFatalFailure()) return;
        }
    }
}

// Each kind of sequence with the end of a cached block after each of its
// bytes, at the end of a line that starts at many offsets before it (so
// that the vector groups and the last bytes decoded one at a time fall
// differently), in plain and in wide text.
TEST_F(TextFileReading, SequencesAcrossABlockEnd) {
    // before counts the piece's bytes that precede the block end, and gap is the line's length
    // before the piece. For the euro sign with before = 1 and gap = 5, the line starts at block -
    // 6 and E2 is the block's last byte.
    const int block = static_cast<int>(BlockCacheFile::BlockSize);
    const std::vector<std::string> pieces = {"\xC3\xA9",
                                             "\xE2\x82\xAC",
                                             "\xF0\x9F\x98\x80",
                                             "\xF7\xBF\xBF\xBF",
                                             "\xC0\x8A",
                                             "\xE0\x80\x8D",
                                             "\xF0\x80\x80\x8A",
                                             "\xE2\x82x",
                                             "\xBF\xBF",
                                             "\xF8\x80",
                                             "\r\n",
                                             "\n\r",
                                             std::string("\0\0", 2)};
    for (const std::string& piece : pieces) {
        for (int before = 1; before <= static_cast<int>(piece.size()); ++before) {
            for (int gap : {0, 1, 5, 16, 31, 33}) {
                for (const char* filler : {"a", "\xC3\xA9"}) {
                    std::string line;
                    while (static_cast<int>(line.size()) < gap)
                        line += filler;
                    // With the two-byte filler an odd gap truncates the line mid-character,
                    // leaving a lone C3 just before the piece.
                    line.resize(static_cast<size_t>(gap), 'a');
                    const int start = block - before - gap;
                    const std::string data = std::string(static_cast<size_t>(start - 1), 'p') +
                                             "\n" + line + piece + "after\ntail";
                    SCOPED_TRACE(testing::Message()
                                 << "piece " << &piece - pieces.data() << " cut after " << before
                                 << " gap " << gap << " filler " << filler);
                    expectLinesAgree(data, true);
                    // Zero pieces are also read with the flag cleared, where they become spaces
                    // instead of line ends.
                    if (piece[0] == 0) expectLinesAgree(data, false);
                    if (HasFatalFailure()) return;
                }
            }
        }
    }
}

// The decoded block follows the read position wherever it is set, and
// lines go on where getChar() stopped.
TEST_F(TextFileReading, LinesStartWhereverTheReadPositionIs) {
    // The repeated text mixes two-, three- and four-byte characters with lines of varying length.
    // The start positions include offsets inside characters and around the first block boundary.
    const int block = static_cast<int>(BlockCacheFile::BlockSize);
    std::string data;
    while (static_cast<int>(data.size()) < block + 200)
        data += "na\xC3\xAFve \xE2\x82\xAC \xF0\x9F\x93\x81 text\n" +
                std::string(data.size() % 37, 'x') + "\n";
    std::vector<int64_t> positions;
    for (int64_t p = 0; p < 100; ++p)
        positions.push_back(p);
    for (int64_t p = block - 60; p < block + 10; ++p)
        positions.push_back(p);
    for (int level : kVectorLevels) {
        SCOPED_TRACE(testing::Message() << "vector level " << level);
        VectorLevel use(level);
        ASSERT_EQ(openWith(data, EncodingUtf8), 0);
        for (int64_t p : positions) {
            SCOPED_TRACE(p);
            reader.setReadPosition(p);
            std::wstring want;
            // Stops after getChar has consumed the '\n', which is where readLine is expected to
            // leave the position.
            for (int c; (c = reader.getChar()) >= 0 && c != '\n';)
                want += static_cast<wchar_t>(c);
            const int64_t after = reader.readPosition();
            int length;
            reader.setReadPosition(p);
            const wchar_t* line = reader.readLine(length);
            ASSERT_NE(line, nullptr);
            ASSERT_EQ(std::wstring(line, length), want);
            ASSERT_EQ(reader.readPosition(), after);
            // A character read on its own moves the next line along.
            const int c = reader.getChar();
            // At the end of the file, or when the single character was the line end, no continued
            // line is expected.
            if (c < 0 || c == '\n') continue;
            line = reader.readLine(length);
            ASSERT_NE(line, nullptr);
            want.clear();
            // Rebuilds the expected rest of the line by skipping the one character that was read
            // on its own.
            reader.setReadPosition(after);
            reader.getChar();
            for (int d; (d = reader.getChar()) >= 0 && d != '\n';)
                want += static_cast<wchar_t>(d);
            ASSERT_EQ(std::wstring(line, length), want);
        }
    }
}

// Runs of two- to four-byte characters, alone and mixed with ASCII, are
// decoded many bytes at a time; one defect at any offset in such a run must
// still give the lines that getChar() gives.
TEST_F(TextFileReading, DefectsInsideRunsOfWideCharacters) {
    // Each run is repeated to at least 80 bytes. A defect is placed at offsets 0 to 39, either
    // overwriting as many bytes as it has, which can cut characters on either side, or inserted
    // between them.
    const std::vector<std::string> runs = {
        "\xC3\xA9\xD0\xBF\xCE\xB1\xC3\x9F",             // two-byte
        "\xE6\x96\x87\xE4\xBB\xB6\xE2\x82\xAC",         // three-byte
        "a\xC3\xA9t \xE2\x82\xAC\xD1\x80x\xE6\x96\x87", // mixed with ASCII
        "\xF0\x9F\x93\x81"
        "a\xC3\xA9\xF4\x8F\xBF\xBF\xE2\x82\xAC",                            // with four-byte
        "\xF0\x9F\x98\x80\xF7\xBF\xBF\xBF\xF4\x8F\xBF\xBF\xF1\x80\x80\x80", // four-byte only
    };
    const std::vector<std::string> defects = {"A",
                                              "\x80",
                                              "\xBF\xBF",
                                              "\xC3",
                                              "\xE2\x82",
                                              "\n",
                                              "\r\n",
                                              "\t",
                                              std::string(1, '\0'),
                                              "\xF0\x9F\x98\x80",
                                              "\xF8",
                                              "\xC0\x8A",
                                              "\xC0\x80",
                                              "\xC1\xBF",
                                              "\xE0\x80\x8D",
                                              "\xE0\x80\x89",
                                              "\xE0\xA4\xB9",
                                              "\xF0\x80\x80\x8A",
                                              "\xF0\x80\x80\x80",
                                              "\xF0\x8F\xBF\xBF",
                                              "\xF7\xBF\xBF\xBF",
                                              "\xF0\x9F\x98"};
    for (const std::string& run : runs) {
        std::string base;
        while (base.size() < 80)
            base += run;
        for (size_t at = 0; at < 40; ++at) {
            for (const std::string& defect : defects) {
                // Replaces bytes (cutting a character) and inserts them.
                for (bool replace : {true, false}) {
                    std::string data = base;
                    // at is below 40 and the base holds at least 80 bytes, so the replaced range
                    // always lies inside the data.
                    if (replace)
                        data.replace(at, defect.size(), defect);
                    else
                        data.insert(at, defect);
                    SCOPED_TRACE(testing::Message() << "run " << &run - runs.data() << " at " << at
                                                    << " defect " << &defect - defects.data()
                                                    << (replace ? " replaced" : " inserted"));
                    expectLinesAgree(data, true);
                    if (HasFatalFailure()) return;
                }
            }
        }
    }
}

TEST_F(TextFileReading, PreviousCharSteps) {
    ASSERT_EQ(openWith("\xEF\xBB\xBF"
                       "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
                       "b\xBF"),
              0);
    int length;
    // The single unterminated line runs to the end of the file, so the backward reading starts
    // there.
    ASSERT_NE(reader.readLine(length), nullptr);
    std::wstring backwards;
    for (int c; (c = reader.getPreviousChar()) >= 0;)
        backwards += static_cast<wchar_t>(c);
    // The stray BF reads backwards as '?', as it does forwards. Stepping stops at position 3, the
    // end of the mark, not at 0.
    EXPECT_EQ(backwards, std::wstring(L"?b\U0001F600\u20AC\u00E9a"));
    EXPECT_EQ(reader.readPosition(), 3);

    ASSERT_EQ(openWith(bytes({0xFE, 0xFF, 0, 'x', 0x20, 0xAC})), 0);
    EXPECT_EQ(reader.getChar(), 'x');
    EXPECT_EQ(reader.getChar(), 0x20AC);
    // The first backward step returns the character just read, stepping back over it.
    EXPECT_EQ(reader.getPreviousChar(), 0x20AC);
    EXPECT_EQ(reader.getPreviousChar(), 'x');
    EXPECT_EQ(reader.getPreviousChar(), -1);
}

// A partial character at the end reads as nothing forwards, so backwards
// starts at the last whole one.
TEST_F(TextFileReading, BackwardsAfterATrailingPartialCharacterAgreesWithForwards) {
    // Each file ends with part of a character: one or three spare bytes in UTF-16 and UTF-32 with
    // either byte order, a mark followed by one byte, and UTF-8 sequences cut short. The UTF-8
    // cases are opened as UTF-8 because detection would choose a code page for a truncated
    // sequence.
    const std::string cases[] = {
        bytes({0xFF, 0xFE, 'a', 0, 'b', 0, 'c', 0, 'd', 0, 'e'}),
        bytes({0xFE, 0xFF, 0, 'a', 0, 'b', 0}),
        bytes({0xFF, 0xFE, 0, 0, 'a', 0, 0, 0, 'b', 0, 0, 0, 'c'}),
        bytes({0x00, 0x00, 0xFE, 0xFF, 0, 0, 0, 'a', 0, 0, 0, 'b', 0, 0, 0}),
        bytes({0xFE, 0xFF, 'x'}),
        "ab\xE2\x82",
        "\xF0\x9F\x98",
    };
    for (const std::string& data : cases) {
        SCOPED_TRACE(data.size());
        ASSERT_EQ(openWith(data, data[0] == 'a' || data[0] == '\xF0' ? EncodingUtf8
                                                                     : EncodingUndetermined),
                  0);
        std::wstring forwards, backwards;
        for (int c; (c = reader.getChar()) >= 0;)
            forwards += static_cast<wchar_t>(c);
        for (int c; (c = reader.getPreviousChar()) >= 0;)
            backwards.insert(backwards.begin(), static_cast<wchar_t>(c));
        EXPECT_EQ(backwards, forwards);
        // Backward stepping ends at the data start, just past any mark.
        EXPECT_EQ(reader.readPosition(), reader.dataStart());
    }
}

TEST_F(TextFileReading, CodePageBytesGoThroughTheTable) {
    // The code page is set after opening; the zero byte is expected to read as '.' in this mode.
    ASSERT_EQ(openWith(std::string("caf\xE9\0!", 6), EncodingCodePage), 0);
    reader.setCodePage(1252);
    std::wstring got;
    for (int c; (c = reader.getChar()) >= 0;)
        got += static_cast<wchar_t>(c);
    EXPECT_EQ(got, std::wstring(L"caf\u00E9.!"));
}

TEST_F(TextFileReading, EncodingNames) {
    struct Case {
        EncodingMode mode;
        const wchar_t* name;
    } cases[] = {{EncodingUtf32LE, L"UTF-32"}, {EncodingUtf32BE, L"UTF-32"},
                 {EncodingUtf16LE, L"UTF-16"}, {EncodingUtf16BE, L"UTF-16"},
                 {EncodingUtf8, L"UTF-8"},     {EncodingCodePage, L"CP1251"},
                 {EncodingUndetermined, L""}};
    // A code page name is built from the number, so 1251 gives "CP1251". Both byte orders share
    // one name, and Undetermined has none.
    for (const Case& c : cases)
        EXPECT_TRUE(TextFileReader::encodingName(c.mode, 1251).sameAs(c.name)) << c.mode;
}

TEST_F(TextFileWriting, EachEncodingRoundTripsWithItsMark) {
    struct Case {
        EncodingMode mode;
        std::string firstBytes;
    } cases[] = {
        {EncodingUtf32LE, bytes({0xFF, 0xFE, 0, 0, 'a', 0, 0, 0})},
        {EncodingUtf32BE, bytes({0, 0, 0xFE, 0xFF, 0, 0, 0, 'a'})},
        {EncodingUtf16LE, bytes({0xFF, 0xFE, 'a', 0})},
        {EncodingUtf16BE, bytes({0xFE, 0xFF, 0, 'a'})},
        {EncodingUtf8, "\xEF\xBB\xBF"
                       "a\xC3\xA9"},
    };
    const std::wstring text = L"a\u00E9\u20AC";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The old contents are longer than the new text. Rereading exactly two lines and finding
        // the mark at the start shows that writing begins at offset 0 and leaves none of the old
        // bytes behind.
        std::string path = dir.write("w", "old contents that are longer than the new ones");
        Westring name = FileNameCodec::toWide(path.c_str());
        ASSERT_EQ(
            reader.open(name, StdFile::OpenWrite | StdFile::OpenRead | StdFile::OpenAppend, c.mode),
            0);
        reader.setByteOrderMark(true);
        reader.setLineEndStyle(TextFileReader::LineEndLf);
        ASSERT_EQ(reader.writeByteOrderMark(), 0);
        // true appends a line end in the chosen LF style; "z" is written without one.
        ASSERT_EQ(reader.writeLine(Westring(text.c_str()), true), 0);
        ASSERT_EQ(reader.writeLine(Westring(L"z"), false), 0);
        ASSERT_EQ(reader.finishWriting(), 0);
        ASSERT_EQ(reader.close(), 0);
        // Only the prefix is compared: the mark and the first one or two characters in each
        // encoding.
        EXPECT_EQ(test::readFile(path).substr(0, c.firstBytes.size()), c.firstBytes);

        ASSERT_EQ(reader.open(name), 0);
        EXPECT_EQ(reader.encoding(), c.mode);
        EXPECT_EQ(lines(), (std::vector<std::wstring>{text, L"z"}));
        EXPECT_EQ(reader.lineEndStyle(), TextFileReader::LineEndLf);
    }
}

TEST_F(TextFileWriting, CodePageAndCrLf) {
    std::string path = dir / "cp";
    Westring name = FileNameCodec::toWide(path.c_str());
    // While the style is Undecided, a terminated line is written with CRLF, and é becomes E9 under
    // code page 1252.
    ASSERT_EQ(reader.open(name, StdFile::OpenWrite | StdFile::OpenCreate, EncodingCodePage), 0);
    reader.setCodePage(1252);
    EXPECT_EQ(reader.lineEndStyle(), TextFileReader::LineEndUndecided);
    ASSERT_EQ(reader.writeLine(Westring(L"caf\u00E9"), true), 0);
    ASSERT_EQ(reader.finishWriting(), 0);
    reader.close();
    EXPECT_EQ(test::readFile(path), "caf\xE9\r\n");

    // An unknown code page is an error, not an empty line.
    ASSERT_EQ(reader.open(name, StdFile::OpenWrite, EncodingCodePage), 0);
    // The file already exists here, so it is opened without the create flag.
    reader.setCodePage(99999);
    EXPECT_NE(reader.writeLine(Westring(L"x"), false), 0);
}
