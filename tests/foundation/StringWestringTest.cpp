/*
 * Tests Westring, a wide string with an inline buffer of 21 characters that moves to the heap when
 * longer text arrives. Its heap size depends on how the text arrived: a copy or assignment takes
 * exactly its length plus one, an append grows by a quarter, and clearing or assigning short text
 * returns to the inline buffer. The tests also cover searching, editing that clips positions
 * outside the text, case-insensitive equality that depends on the thread's locale, and conversion
 * to and from UTF-8, Latin-1 and narrow bytes.
 */
#include "foundation/Westring.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale.h>

namespace {

// Switches this thread to the C.UTF-8 locale for one test, so towlower and
// wcscasecmp know non-ASCII letters whatever the process locale is.
class Utf8Locale {
public:
    // newlocale builds a separate locale object, and uselocale installs it for this thread only,
    // returning the locale to restore later.
    Utf8Locale() : m_locale(newlocale(LC_ALL_MASK, "C.UTF-8", nullptr)) {
        if (m_locale) m_previous = uselocale(m_locale);
    }
    ~Utf8Locale() {
        if (m_locale) {
            // The previous locale is put back before freeing, so the thread is never left using a
            // freed locale.
            uselocale(m_previous);
            freelocale(m_locale);
        }
    }
    // When C.UTF-8 is not available ok() is false and nothing was changed; the tests that need the
    // locale assert ok first.
    bool ok() const { return m_locale != nullptr; }

private:
    locale_t m_locale;
    locale_t m_previous = nullptr;
};

// Builds the string one character at a time, so its capacity follows the append growth rule.
Westring repeat(wchar_t c, int n) {
    Westring s;
    for (int i = 0; i < n; ++i)
        s += c;
    return s;
}

} // namespace

TEST(StringWestring, ShortTextStaysLocalLongTextGetsExactHeapBlock) {
    Westring s = repeat(L'x', 20);
    Westring copy(s);
    EXPECT_TRUE(copy.isLocal());
    // A copy of 20 characters fits the 21-slot inline buffer along with its terminator.
    EXPECT_EQ(copy.capacity(), 21u);

    Westring longer = repeat(L'y', 21);
    Westring heap;
    heap = longer;
    EXPECT_FALSE(heap.isLocal());
    // Assigning 21 characters allocates exactly 22, with no spare room.
    EXPECT_EQ(heap.capacity(), 22u);
    EXPECT_TRUE(heap.sameAs(longer));

    heap = L"short";
    EXPECT_TRUE(heap.isLocal());
    EXPECT_EQ(heap.capacity(), 21u);
    EXPECT_TRUE(heap.sameAs(L"short"));

    heap.reserve(100);
    EXPECT_FALSE(heap.isLocal());
    EXPECT_TRUE(heap.sameAs(L"short")); // reserving keeps the contents
    heap.clear();
    // clear gives up the heap block that reserve made and goes back to the inline buffer.
    EXPECT_TRUE(heap.isLocal());
    EXPECT_TRUE(heap.empty());
}

TEST(StringWestring, NullSourceMakesEmptyString) {
    // A null pointer counts as empty text for construction, assignment and append.
    Westring s(static_cast<const wchar_t*>(nullptr));
    EXPECT_TRUE(s.empty());
    s = L"abc";
    s = static_cast<const wchar_t*>(nullptr);
    EXPECT_EQ(s.length(), 0);
    s += static_cast<const wchar_t*>(nullptr);
    EXPECT_EQ(s.length(), 0);
}

TEST(StringWestring, AppendGrowsByAQuarterAndKeepsContents) {
    Westring s = repeat(L'a', 20);
    s += L'b'; // needs 21 characters: 21 + 21/4 + 1
    EXPECT_EQ(s.capacity(), 27u);
    Westring built = repeat(L'z', 1000);
    EXPECT_EQ(built.length(), 1000);
    EXPECT_EQ(built[999], L'z');
    // After many appends the capacity is still at least the length plus one for the terminator.
    EXPECT_GE(built.capacity(), 1001u);
}

TEST(StringWestring, MoveTakesTheHeapBlockAndEmptiesTheSource) {
    Westring a = repeat(L'q', 30);
    const wchar_t* block = a.c_str();
    Westring b(static_cast<Westring&&>(a));
    // The new string owns the same block, so no copy was made, and the source is left empty and
    // inline.
    EXPECT_EQ(b.c_str(), block);
    EXPECT_TRUE(a.empty());
    EXPECT_TRUE(a.isLocal());
    a = L"again"; // a moved-from string is usable
    EXPECT_TRUE(a.sameAs(L"again"));
}

TEST(StringWestring, OperationsOnItsOwnTextAreSafe) {
    Westring s = repeat(L'a', 18) + L"bc"; // 20 characters, local
    s += s;                                // grows while reading itself
    EXPECT_EQ(s.length(), 40);
    EXPECT_TRUE(s.sameAs(repeat(L'a', 18) + L"bc" + repeat(L'a', 18) + L"bc"));

    Westring t(L"0123456789012345678901234");
    // The string's own last five characters, "01234", are inserted at the front, so the source
    // must be read before the text shifts.
    t.insert(0, t.c_str() + 20);
    EXPECT_TRUE(t.sameAs(L"012340123456789012345678901234"));
    // Assigning from a pointer into the string itself keeps the five characters from offset 25.
    t = t.c_str() + 25;
    EXPECT_TRUE(t.sameAs(L"01234"));
    // Appends two characters starting at offset 1 of its own text, "12".
    t.append(t.c_str() + 1, 2);
    EXPECT_TRUE(t.sameAs(L"0123412"));
}

TEST(StringWestring, WritableBufferIsTerminatedAtTheGivenLength) {
    Westring s(L"abc");
    // buffer(n) makes room for n characters and sets the length to n, keeping the existing text;
    // the caller fills the rest, and buffer(2) cuts the text to two characters.
    wchar_t* b = s.buffer(30);
    for (int i = 3; i < 30; ++i)
        b[i] = L'd';
    EXPECT_EQ(s.length(), 30);
    EXPECT_EQ(s[0], L'a');
    s.buffer(2);
    EXPECT_TRUE(s.sameAs(L"ab"));
}

TEST(StringWestring, Search) {
    const Westring s(L"a\"b,c\",d,b");
    EXPECT_EQ(s.find(L'b'), 2);
    EXPECT_EQ(s.find(L'x'), -1);
    EXPECT_EQ(s.findLast(L'b'), 9);
    EXPECT_EQ(s.findLast(L'x'), -1);
    // findNth counts from 1 and pays no attention to quotes, so the first comma it counts is the
    // one inside the quotes at 3.
    EXPECT_EQ(s.findNth(L',', 1), 3);
    EXPECT_EQ(s.findNth(L',', 3), 8);
    EXPECT_EQ(s.findNth(L',', 4), -1);
    // findUnquoted skips characters between double quotes, so the first comma outside them is at
    // 6.
    EXPECT_EQ(s.findUnquoted(L','), 6);
    EXPECT_EQ(s.findUnquoted(L'"'), -1); // quotes never match themselves
    // An unclosed quote hides everything after it.
    EXPECT_EQ(Westring(L"\"a,b").findUnquoted(L','), -1);

    const Westring t(L"abcabc");
    EXPECT_EQ(t.find(L"bc"), 1);
    EXPECT_EQ(t.find(L"bc", 2), 4);
    EXPECT_EQ(t.find(L"bc", 5), -1);
    EXPECT_EQ(t.find(L"abcd"), -1);
    // An empty needle matches at the start position even when that is the end of the text, but a
    // start past the length gives -1.
    EXPECT_EQ(t.find(L"", 6), 6);
    EXPECT_EQ(t.find(L"a", 7), -1);
}

TEST(StringWestring, CaseInsensitiveSearchFoldsBothSides) {
    const Westring s(L"Straße ÉCOLE µ");
    // Folding works one character at a time, so "ß" does not match "SS".
    EXPECT_EQ(s.findNoCase(L"STRASSE"), -1);
    EXPECT_EQ(s.findNoCase(L"strAße"), 0);
    // "école" matches "ÉCOLE" at 7 because both sides are folded.
    EXPECT_EQ(s.findNoCase(L"école"), 7);
    EXPECT_EQ(s.findNoCase(L"\x39C"), 13); // capital Mu finds the micro sign
    // Starting at 8 skips the É at 7, so the next e or E is the last letter of ÉCOLE, at 11.
    EXPECT_EQ(s.findNoCase(L"e", 8), 11);
}

TEST(StringWestring, ExtractionAndEditingClipToTheText) {
    const Westring s(L"hello world");
    EXPECT_TRUE(s.substr(6, 5).sameAs(L"world"));
    EXPECT_TRUE(s.substr(6).sameAs(L"world"));
    EXPECT_TRUE(s.substr(6, 99).sameAs(L"world"));
    // A start past the end gives an empty result, and a length past the end is clipped.
    EXPECT_TRUE(s.substr(20, 3).empty());
    EXPECT_TRUE(s.left(5).sameAs(L"hello"));
    EXPECT_TRUE(s.left(-1).empty());

    Westring e(s);
    e.replace(0, 5, L"goodbye");
    EXPECT_TRUE(e.sameAs(L"goodbye world"));
    // A replace length past the end is clipped to the end of the text.
    e.replace(8, 100, L"all");
    EXPECT_TRUE(e.sameAs(L"goodbye all"));
    // Inserting at 99 appends, and erase(1, 8) removes "goodbye " to leave "[all!".
    e.insert(99, L'!');
    e.insert(0, L"[");
    e.erase(1, 8);
    EXPECT_TRUE(e.sameAs(L"[all!"));
}

TEST(StringWestring, EqualityIgnoresCaseSameAsDoesNot) {
    Utf8Locale locale;
    // The accented row compares equal only when the locale knows those letters, which is why ok()
    // must hold.
    ASSERT_TRUE(locale.ok());
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        bool equal;
        bool same;
    };
    const Case cases[] = {
        {L"Readme.TXT", L"README.txt", true, false},
        {L"ÉTÉ", L"été", true, false},
        {L"abc", L"abc", true, true},
        {L"abc", L"abd", false, false},
        {L"", L"", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
        Westring a(c.a), b(c.b);
        // == and != ignore case for all three operand forms, while sameAs compares exactly.
        EXPECT_EQ(a == b, c.equal);
        EXPECT_EQ(a == c.b, c.equal);
        EXPECT_EQ(c.a == b, c.equal);
        EXPECT_EQ(a != b, !c.equal);
        EXPECT_EQ(a.sameAs(b), c.same);
    }
    EXPECT_LT(Westring(L"a").compare(L"b"), 0);
    // compare orders by character value, so a character above 0xFFFF sorts after 'a'.
    EXPECT_GT(Westring(L"\x10000").compare(L"a"), 0);
}

TEST(StringWestring, CaseConversion) {
    Utf8Locale locale;
    ASSERT_TRUE(locale.ok());
    Westring s(L"Ab ÿ µ ω ｆ");
    Westring upper(s);
    upper.toUpper();
    EXPECT_TRUE(upper.sameAs(L"AB \x178 \x39C Ω ｆ")); // fullwidth f stays
    Westring lower(s);
    lower.toLower();
    // toLower leaves characters that are already lowercase unchanged.
    EXPECT_TRUE(lower.sameAs(L"ab ÿ µ ω ｆ"));
}

TEST(StringWestring, EightBitCharactersWidenAsBytes) {
    Westring s(L"dir");
    s += '/';
    // A char is widened by its unsigned byte value, so 0xE9 becomes L'\xE9' and not a negative
    // value.
    s += static_cast<char>(0xE9);
    EXPECT_TRUE(s.sameAs(L"dir/\xE9"));
}

TEST(StringWestring, ConcatenationAndUtf8Shortcuts) {
    // fromUtf8 decodes the two-byte sequence into one character, and toUtf8 below turns it back
    // into the same bytes.
    Westring a = Westring::fromUtf8("caf\xC3\xA9");
    EXPECT_TRUE(a.sameAs(L"café"));
    Westring b = a + L"/" + Westring(L"x") + L'y';
    EXPECT_TRUE(b.sameAs(L"café/xy"));
    EXPECT_TRUE((L"<" + b).sameAs(L"<café/xy"));
    EXPECT_STREQ(b.toUtf8().c_str(), "caf\xC3\xA9/xy");
    // fromLatin1 maps each byte to the character with the same value.
    EXPECT_TRUE(Westring::fromLatin1("caf\xE9").sameAs(L"café"));
}

TEST(Westring, TrimmedDropsSpacesAndTabsAtBothEndsOnly) {
    // Only spaces and tabs at the two ends are removed; the space in the middle stays.
    EXPECT_TRUE(Westring(L" \ta b\t ").trimmed().sameAs(L"a b"));
    EXPECT_TRUE(Westring(L"   ").trimmed().empty());
    EXPECT_TRUE(Westring(L"x").trimmed().sameAs(L"x"));
}
