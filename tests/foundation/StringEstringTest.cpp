/*
 * Tests Estring, a narrow string that keeps up to 20 bytes in an inline buffer and moves longer
 * text to the heap. Its search methods return a byte index or -1, == ignores case while sameAs
 * compares exactly, and format, filled and withCapacity build new strings.
 */
#include "foundation/Estring.h"

#include <gtest/gtest.h>

#include <string>

TEST(StringEstring, LongTextGetsTwiceItsLengthOnTheHeap) {
    Estring s(std::string(20, 'x').c_str());
    EXPECT_TRUE(s.isLocal());
    // Capacity counts the terminator: 20 bytes fit the inline 21.
    EXPECT_EQ(s.capacity(), 21u);
    Estring heap(std::string(21, 'y').c_str());
    EXPECT_FALSE(heap.isLocal());
    // At 21 bytes the text moves to the heap with room for twice its length plus one: 2 * 21 + 1 =
    // 43.
    EXPECT_EQ(heap.capacity(), 43u);
    heap = "short";
    // Assigning short text moves it back into the inline buffer.
    EXPECT_TRUE(heap.isLocal());
    EXPECT_STREQ(heap.c_str(), "short");
}

TEST(StringEstring, AppendInsertReplaceAndSearch) {
    Estring s("key");
    s += '=';
    s += "value";
    s += Estring(" ;c");
    EXPECT_STREQ(s.c_str(), "key=value ;c");
    EXPECT_EQ(s.find('='), 3);
    EXPECT_EQ(s.findLast('e'), 8);
    // findNth counts from 1: the second 'e' in "key=value ;c" is at 8, after the one at 1.
    EXPECT_EQ(s.findNth('e', 2), 8);
    EXPECT_EQ(s.find("value", 4), 4);
    // The second argument is where the search starts, so starting at 5 misses the "value" at 4.
    EXPECT_EQ(s.find("value", 5), -1);
    EXPECT_EQ(s.findNoCase("VALUE"), 4);
    // Spaces inside double quotes are skipped, so in the second string the first match is the
    // space after the closing quote.
    EXPECT_EQ(Estring("a \"b c\" d").findUnquoted(' '), 1);
    EXPECT_EQ(Estring("\"b c\" d").findUnquoted(' '), 5);
    s.replace(4, 5, "other");
    s.insert(0, '[');
    EXPECT_STREQ(s.c_str(), "[key=other ;c");
    EXPECT_STREQ(s.substr(1, 3).c_str(), "key");
    EXPECT_STREQ(s.left(4).c_str(), "[key");
    // Appending a string to itself doubles its text.
    s += s;
    EXPECT_STREQ(s.c_str(), "[key=other ;c[key=other ;c");
}

TEST(StringEstring, EqualityIgnoresCase) {
    EXPECT_TRUE(Estring("Makefile") == Estring("MAKEFILE"));
    EXPECT_TRUE(Estring("Makefile") == "makefile");
    EXPECT_TRUE("makefile" == Estring("Makefile"));
    EXPECT_TRUE(Estring("a") != "b");
    // sameAs compares exactly, so the case difference makes it false.
    EXPECT_FALSE(Estring("Makefile").sameAs("makefile"));
    EXPECT_TRUE(Estring("x").sameAs(Estring("x")));
    EXPECT_GT(Estring("\xE9").compare("a"), 0); // bytes compare unsigned
}

TEST(StringEstring, FormatCutsAt1023Bytes) {
    Estring s = Estring::format("%d-%s", 42, "x");
    EXPECT_STREQ(s.c_str(), "42-x");
    std::string big(2000, 'b');
    Estring cut = Estring::format("a%s", big.c_str());
    // Output is cut to 1023 bytes no matter how long the formatted text is; here it would need
    // 2001.
    EXPECT_EQ(cut.length(), 1023);
    EXPECT_EQ(cut[0], 'a');
    EXPECT_EQ(cut[1022], 'b');
}

TEST(StringEstring, FilledWithCopiesOfOneByte) {
    EXPECT_STREQ(Estring::filled('-', 5).c_str(), "-----");
    EXPECT_EQ(Estring::filled('=', 100).length(), 100);
    EXPECT_TRUE(Estring::filled('x', 0).empty());
    // Zero and negative counts give an empty string.
    EXPECT_TRUE(Estring::filled('x', -3).empty());
}

TEST(StringEstring, ConcatenationAndRawLengths) {
    Estring a("/usr");
    Estring b = a + "/" + Estring("lib") + '/';
    EXPECT_STREQ(b.c_str(), "/usr/lib/");
    EXPECT_STREQ(("x" + a).c_str(), "x/usr");
    EXPECT_STREQ(Estring("abcdef", 3).c_str(), "abc");
    // The length argument is only an upper bound; copying also stops at the source's terminator.
    EXPECT_STREQ(Estring("ab", 10).c_str(), "ab");
    Estring w = Estring::withCapacity(100);
    EXPECT_TRUE(w.empty());
    // withCapacity reserves at least the given room without adding any text.
    EXPECT_GE(w.capacity(), 100u);
}
