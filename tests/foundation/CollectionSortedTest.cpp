/*
 * Checks TSortedCollection through ItemCollection, a subclass that orders Item pointers by their
 * int key, and then the string collections built on the same base. insert returns 0 when it stores
 * an element and -1 when it refuses an equal key, and after a refusal the caller still owns the
 * pointer. Lookups report through a cursor: find, findAtLeast and findAtMost each leave current()
 * on the element they return, and remove() with no argument deletes at that cursor. setDuplicates
 * and setUnsorted change how insert places elements.
 */
#include "foundation/FnStringCollection.h"
#include "foundation/StringCollection.h"
#include "foundation/TSortedCollection.h"
#include "foundation/WestringCollection.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Elements keyed by a number, with a tag to tell equal keys apart.
struct Item {
    int key;
    int tag;
};

// keyOf hands the base class a pointer into the element, and compareKeys orders by the sign of the
// difference: negative when a sorts first, zero for equal keys.
class ItemCollection : public TSortedCollection<Item, int> {
public:
    const int* keyOf(const Item* item) const override { return &item->key; }
    int compareKeys(const int* a, const int* b) const override { return *a - *b; }
};

// Collects the keys in index order through peek, so a test can check the whole stored order in one
// expectation.
std::vector<int> keys(ItemCollection& c) {
    std::vector<int> result;
    for (int64_t i = 0; i < c.count(); ++i)
        result.push_back(c.peek(i)->key);
    return result;
}

} // namespace

TEST(CollectionSorted, EmptyCollection) {
    ItemCollection c;
    int64_t index = -5;
    // On an empty collection search fails and writes 0 to index, the slot where the key would go;
    // the -5 set beforehand shows that index is written.
    EXPECT_FALSE(c.search(7, index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(c.find(7), nullptr);
    EXPECT_EQ(c.findAtMost(7), nullptr);
    EXPECT_EQ(c.findAtLeast(7), nullptr);
}

TEST(CollectionSorted, KeepsKeysAscendingAndRejectsDuplicates) {
    ItemCollection c;
    for (int key : {5, 1, 9, 3, 7})
        ASSERT_EQ(c.insert(new Item{key, 0}), 0);
    EXPECT_EQ(keys(c), (std::vector<int>{1, 3, 5, 7, 9}));
    Item* again = new Item{5, 1};
    EXPECT_EQ(c.insert(again), -1);
    EXPECT_EQ(c.count(), 5);
    delete again; // still ours after a rejection
}

TEST(CollectionSorted, DuplicatesGoBeforeTheEqualElementFound) {
    ItemCollection c;
    c.setDuplicates(true);
    c.insert(new Item{1, 0});
    c.insert(new Item{2, 0});
    c.insert(new Item{3, 0});
    // The halving meets the middle element (key 2) first.
    ASSERT_EQ(c.insert(new Item{2, 1}), 0);
    EXPECT_EQ(keys(c), (std::vector<int>{1, 2, 2, 3}));
    // With duplicates allowed, the new element takes the index of the equal one the search met and
    // pushes it right: tag 1 lands at index 1 and the older tag 0 moves to 2.
    EXPECT_EQ(c.peek(1)->tag, 1);
    EXPECT_EQ(c.peek(2)->tag, 0);
}

TEST(CollectionSorted, FindVariantsSetTheCursor) {
    ItemCollection c;
    for (int key : {10, 20, 30})
        c.insert(new Item{key, 0});
    struct Case {
        int key;
        int atLeast; // -1 for null
        int atMost;
    } cases[] = {{5, 10, -1}, {10, 10, 10}, {15, 20, 10}, {30, 30, 30}, {35, -1, 30}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        Item* least = c.findAtLeast(k.key);
        EXPECT_EQ(least ? least->key : -1, k.atLeast);
        if (least) {
            EXPECT_EQ(c.current(), least);
        }
        Item* most = c.findAtMost(k.key);
        EXPECT_EQ(most ? most->key : -1, k.atMost);
        if (most) {
            EXPECT_EQ(c.current(), most);
        }
    }
    // find sets currentIndex to the found slot, which remove() then deletes; afterwards key 20 is
    // gone and 30 has shifted to index 1.
    EXPECT_EQ(c.find(20)->key, 20);
    EXPECT_EQ(c.currentIndex(), 1);
    c.remove();
    EXPECT_EQ(keys(c), (std::vector<int>{10, 30}));
    EXPECT_EQ(c.find(20), nullptr);
}

TEST(CollectionSorted, GrowsFromHundredToHundredThirty) {
    ItemCollection c;
    for (int i = 0; i < 100; ++i)
        c.insert(new Item{i, 0});
    // After 100 inserts the capacity equals the count; the 101st insert raises it to 130, not to
    // 101.
    EXPECT_EQ(c.capacity(), 100);
    c.insert(new Item{1000, 0});
    EXPECT_EQ(c.capacity(), 130);
    EXPECT_EQ(c.count(), 101);
    std::vector<int> seen;
    // first and next walk the elements in index order until next returns null.
    for (Item* item = c.first(); item; item = c.next())
        seen.push_back(item->key);
    ASSERT_EQ(seen.size(), 101u);
    EXPECT_EQ(seen[99], 99);
    EXPECT_EQ(seen[100], 1000);
}

TEST(CollectionSorted, UnsortedAppendsWithoutSearching) {
    ItemCollection c;
    // In unsorted mode insert appends without comparing keys, so the equal key 3 is accepted
    // although duplicates were never enabled.
    c.setUnsorted(true);
    c.insert(new Item{3, 0});
    c.insert(new Item{1, 0});
    EXPECT_EQ(c.insert(new Item{3, 1}), 0);
    EXPECT_EQ(keys(c), (std::vector<int>{3, 1, 3}));
    c.clear();
    EXPECT_EQ(c.count(), 0);
}

TEST(CollectionSorted, NameCollectionsIgnoreCase) {
    WestringCollection wide;
    EXPECT_EQ(wide.insert(new Westring(L"Readme.TXT")), 0);
    Westring* same = new Westring(L"README.txt");
    EXPECT_EQ(wide.insert(same), -1);
    delete same;
    wide.insert(new Westring(L"alpha"));
    // "alpha" sorts before "Readme.TXT" even though uppercase R has a lower code than lowercase a,
    // so the ordering, like the duplicate check above, ignores case.
    EXPECT_TRUE(wide.peek(0)->sameAs(L"alpha"));
    ASSERT_NE(wide.find(Westring(L"readme.txt")), nullptr);

    FnStringCollection names;
    names.insert(new Westring(L"b"));
    names.insert(new Westring(L"A"));
    EXPECT_TRUE(names.peek(0)->sameAs(L"A"));
    // Finding "B" when "b" is stored shows that FnStringCollection lookups also ignore case.
    EXPECT_NE(names.find(Westring(L"B")), nullptr);

    StringCollection narrow;
    narrow.insert(new Estring("Key"));
    Estring* dup = new Estring("KEY");
    // StringCollection applies the same case-insensitive duplicate check to narrow Estring keys.
    EXPECT_EQ(narrow.insert(dup), -1);
    delete dup;
    EXPECT_NE(narrow.find(Estring("key")), nullptr);
}
