/*
 * Tests an owning pointer array with a cursor: appending and inserting, navigation that can leave
 * the cursor outside the elements, and detaching versus removing. It also tests destruction
 * through the overridable deleteItem. Tracked elements log their id when destroyed, which shows
 * when the store deletes them.
 */
#include "foundation/TObjectStore.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An element that records its destruction, so ownership is observable.
struct Tracked {
    Tracked(int id, std::vector<int>* log) : id(id), log(log) {}
    ~Tracked() { log->push_back(id); }
    int id;
    std::vector<int>* log;
};

struct Fixture : ::testing::Test {
    std::vector<int> destroyed;
    TObjectStore<Tracked> store;
    // Each call numbers its new elements from 0 again, which is why ids repeat.
    void fill(int n) {
        for (int i = 0; i < n; ++i)
            store.append(new Tracked(i, &destroyed));
    }
    std::vector<int> ids() const {
        std::vector<int> result;
        for (int i = 0; i < store.count(); ++i)
            result.push_back(store.peek(i)->id);
        return result;
    }
};

using CollectionObjectStore = Fixture;

} // namespace

// Capacity grows to 13/10 of itself, rounded down. 10 becomes 13, and the fourteenth element turns
// 13 into 16.
TEST_F(CollectionObjectStore, AppendMovesCursorAndGrowsByThirteenTenths) {
    fill(10);
    EXPECT_EQ(store.capacity(), 10);
    EXPECT_EQ(store.currentIndex(), 9);
    fill(1);
    EXPECT_EQ(store.capacity(), 13);
    EXPECT_EQ(store.count(), 11);
    EXPECT_EQ(store.currentIndex(), 10);
    fill(3);
    EXPECT_EQ(store.capacity(), 16);
    EXPECT_EQ(ids(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 1, 2}));
}

TEST_F(CollectionObjectStore, InsertAtCursorAndPastTheEnd) {
    fill(3);
    store.at(1);
    // Insert places the element at the cursor and returns the new count, 4, while the cursor keeps
    // its index. With the cursor out of range it appends, and the cursor follows the new element.
    EXPECT_EQ(store.insert(new Tracked(10, &destroyed)), 4);
    EXPECT_EQ(store.currentIndex(), 1);
    EXPECT_EQ(ids(), (std::vector<int>{0, 10, 1, 2}));
    store.at(99);
    store.insert(new Tracked(11, &destroyed));
    EXPECT_EQ(store.currentIndex(), 4);
    EXPECT_EQ(ids(), (std::vector<int>{0, 10, 1, 2, 11}));
}

TEST_F(CollectionObjectStore, NavigationLeavesCursorOutOfRange) {
    EXPECT_EQ(store.first(), nullptr);
    EXPECT_EQ(store.last(), nullptr);
    fill(2);
    EXPECT_EQ(store.first()->id, 0);
    EXPECT_EQ(store.next()->id, 1);
    // Going past either end returns null but still moves the cursor, here to 2 and below to -2.
    // peek reads without moving it.
    EXPECT_EQ(store.next(), nullptr);
    EXPECT_EQ(store.currentIndex(), 2);
    EXPECT_EQ(store.current(), nullptr);
    EXPECT_EQ(store.prev()->id, 1);
    EXPECT_EQ(store.last()->id, 1);
    EXPECT_EQ(store.at(-1), nullptr);
    EXPECT_EQ(store.prev(), nullptr);
    EXPECT_EQ(store.currentIndex(), -2);
    EXPECT_EQ(store.peek(0)->id, 0);
    EXPECT_EQ(store.currentIndex(), -2);
}

TEST_F(CollectionObjectStore, DetachHandsBackOwnershipAndRemoveDestroys) {
    fill(3);
    store.at(0);
    Tracked* detached = store.detach();
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(detached->id, 0);
    EXPECT_TRUE(destroyed.empty());
    delete detached;
    store.at(1);
    // After id 0 is detached the store holds ids 1 and 2, so index 1 is id 2. Out of range, detach
    // returns null and remove does nothing.
    store.remove();
    EXPECT_EQ(ids(), (std::vector<int>{1}));
    EXPECT_EQ(destroyed, (std::vector<int>{0, 2}));
    store.at(5);
    EXPECT_EQ(store.detach(), nullptr);
    store.remove();
    EXPECT_EQ(store.count(), 1);
}

TEST_F(CollectionObjectStore, ClearDestroysInIndexOrderAndKeepsCapacity) {
    fill(12);
    store.clear();
    EXPECT_EQ(store.count(), 0);
    // Twelve appends grew the capacity from 10 to 13, and clear keeps it.
    EXPECT_EQ(store.capacity(), 13);
    EXPECT_EQ(destroyed, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST(CollectionObjectStoreLifetime, DestructorDestroysElements) {
    std::vector<int> destroyed;
    {
        TObjectStore<Tracked> store;
        store.append(new Tracked(1, &destroyed));
        store.append(new Tracked(2, &destroyed));
    }
    EXPECT_EQ(destroyed, (std::vector<int>{1, 2}));
}

TEST(CollectionObjectStoreLifetime, DerivedDeleteItemIsUsed) {
    struct Counting : TObjectStoreAbstract<int> {
        int* deletions;
        explicit Counting(int* d) : deletions(d) {}
        // clear() is called here because virtual calls made while a base destructor runs no longer
        // reach this override.
        ~Counting() override { clear(); }
        void deleteItem(int* item) override {
            ++*deletions;
            delete item;
        }
    };
    int deletions = 0;
    {
        Counting store(&deletions);
        store.append(new int(1));
        store.append(new int(2));
        store.first();
        store.remove();
        EXPECT_EQ(deletions, 1);
    }
    EXPECT_EQ(deletions, 2);
}
