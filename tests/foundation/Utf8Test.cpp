/*
 * Checks UTF-8 decoding, encoding and byte widening, and the file-name codec that keeps
 * undecodable bytes as escape characters so names round-trip byte for byte. Decode results are
 * compared row by row with the expected wide text and a validity flag. Encode rows are decoded
 * back to prove the pair is lossless for valid text. Codec rows go through both the class methods
 * and the free functions and must give back the exact original bytes.
 */
#include "foundation/Utf8.h"
#include "foundation/FileNameCodec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Copies only up to the first zero character, which is why a decoded zero must show up as
// 0xFFFFFFFF, not as 0, for the rows to compare at all.
std::wstring wide(const Westring& s) {
    return std::wstring(s.c_str());
}

} // namespace

// An invalid row still yields text: every byte that fails is kept as its own code point, so
// "a\xE9z" gives three characters and false.
TEST(Utf8, DecodesAndReportsValidity) {
    struct Case {
        std::string bytes;
        std::wstring text;
        bool valid;
    };
    const Case cases[] = {
        {"", L"", true},
        {"plain", L"plain", true},
        {"\xC3\xA9", L"\xE9", true},
        {"\xE2\x82\xAC", L"\x20AC", true},
        {"\xF0\x9F\x98\x80", L"\x1F600", true},
        {"\xE9", L"\xE9", false}, // stray Latin-1 byte
        {"a\xE9z", L"a\xE9z", false},
        {"\xC3", L"\xC3", false},           // truncated at the end
        {"\xE2\x82x", L"\xE2\x82x", false}, // third byte not a continuation
        {"\xF0\x9F\x98", L"\xF0\x9F\x98", false},
        {"\x80\xBF", L"\x80\xBF", false}, // continuation without a lead
        {"\xF8\x88\x80\x80", L"\xF8\x88\x80\x80", false},
        {"\xC0\x80", std::wstring(1, static_cast<wchar_t>(0xFFFFFFFF)), false},
        {"\xC0\xAF", L"/", true},          // overlong forms are not checked
        {"\xED\xB2\x80", L"\xDC80", true}, // nor are surrogates
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
        // The old contents must vanish: each row expects only the decoded text, so decode replaces
        // rather than appends.
        Westring out(L"old contents");
        bool valid = Utf8::decode(c.bytes.c_str(), out);
        EXPECT_EQ(wide(out), c.text);
        EXPECT_EQ(valid, c.valid);
    }
}

TEST(Utf8, DecodesAGivenLengthWithEmbeddedZero) {
    Westring out;
    // With an explicit length the zero byte is read, not taken as the end; it comes out as
    // 0xFFFFFFFF and makes the result invalid, while the length stays 4.
    EXPECT_FALSE(Utf8::decode("ab\0c", 4, out));
    EXPECT_EQ(out.length(), 4);
    EXPECT_EQ(out[2], static_cast<wchar_t>(0xFFFFFFFF));
    // The length, not the terminator, bounds the read: only "ab" of "abc" is taken.
    EXPECT_TRUE(Utf8::decode("abc", 2, out));
    EXPECT_TRUE(out.sameAs(L"ab"));
}

// Rows sit on both sides of each length boundary (0x7F/0x80, 0x7FF/0x800, 0xFFFF and above), so
// each of the one- to four-byte forms is hit.
TEST(Utf8, EncodesByCodePointRange) {
    struct Case {
        std::wstring text;
        std::string bytes;
    };
    const Case cases[] = {
        {L"", ""},
        {L"A", "A"},
        {L"\x7F", "\x7F"},
        {L"\x80", "\xC2\x80"},
        {L"\x7FF", "\xDF\xBF"},
        {L"\x800", "\xE0\xA0\x80"},
        {L"\x20AC", "\xE2\x82\xAC"},
        {L"\xFFFF", "\xEF\xBF\xBF"},
        {L"\x1F600", "\xF0\x9F\x98\x80"},
        {L"a\xE9\x20AC\x1F600", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
        EXPECT_EQ(std::string(Utf8::encode(c.text.c_str()).c_str()), c.bytes);
        Westring back;
        EXPECT_TRUE(Utf8::decode(c.bytes.c_str(), back));
        EXPECT_EQ(wide(back), c.text);
    }
}

TEST(Utf8, WideningTakesEachByteAsItsCodePoint) {
    EXPECT_EQ(wide(Utf8::widen("a\xC3\xA9\xFF")), std::wstring(L"a\xC3\xA9\xFF"));
    EXPECT_TRUE(Utf8::widen(nullptr).empty());
}

// Rows include bytes that plain decoding would accept in another form, so each name must come back
// with exactly the bytes it went in with.
TEST(FileNameCodec, InvalidNamesSurviveTheRoundTripByteForByte) {
    const std::string names[] = {
        "plain.txt",
        "caf\xC3\xA9",
        "\xF0\x9F\x98\x80.png",
        "latin1-caf\xE9",
        "\x80\xFF\xFE",
        "trunc\xC3",
        "\xE2\x82",
        "overlong\xC0\xAF", // must not turn into '/'
        "\xE0\x80\xAF",
        "surrogate\xED\xB2\x80", // looks like an escape character
        "\xF4\x90\x80\x80",      // beyond U+10FFFF
        "\xF5\x80\x80\x80",
        "mixed\xE9\xC3\xA9\xE9",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Westring w = FileNameCodec::toWide(name.c_str());
        EXPECT_EQ(std::string(FileNameCodec::toBytes(w).c_str()), name);
        EXPECT_EQ(std::string(fileNameToBytes(fileNameToWide(name.c_str())).c_str()), name);
    }
}

TEST(FileNameCodec, ValidNamesDecodeAsUtf8InvalidBytesAsEscapes) {
    EXPECT_TRUE(FileNameCodec::toWide("caf\xC3\xA9").sameAs(L"café"));
    Westring w = FileNameCodec::toWide("a\xE9\xC0\xAF");
    // Each undecodable byte maps to 0xDC00 plus the byte: 0xE9 becomes 0xDCE9, and both bytes of
    // the overlong pair become their own escapes rather than '/'.
    EXPECT_EQ(wide(w), std::wstring(L"a\xDCE9\xDCC0\xDCAF"));
    EXPECT_TRUE(FileNameCodec::isEscapedByte(w[1]));
    EXPECT_FALSE(FileNameCodec::isEscapedByte(L'a'));
    // Names typed by the user encode as plain UTF-8.
    EXPECT_STREQ(FileNameCodec::toBytes(L"\x20AC").c_str(), "\xE2\x82\xAC");
    EXPECT_TRUE(FileNameCodec::toWide(nullptr).empty());
}
