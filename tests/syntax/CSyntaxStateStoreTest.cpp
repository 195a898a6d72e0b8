#include "syntax/CSyntaxStateStore.h"

#include "syntax/CSyntaxBlock.h"

#include <gtest/gtest.h>

namespace {

TEST(CSyntaxStateStore, FindsTheNearestStateAtOrBefore) {
    CSyntaxBlock comment(0x13, L"blockcomment", L"/*", L"*/", false, false);
    CContextStack open;
    open.push(&comment);
    CSyntaxStateStore store;
    store.add(8192, open);
    store.add(0, CContextStack());
    store.add(4096, CContextStack());

    EXPECT_EQ(store.atOrBefore(-1), nullptr);
    EXPECT_EQ(store.atOrBefore(0)->position, 0);
    EXPECT_EQ(store.atOrBefore(8191)->position, 4096);
    const TPositionSyntaxState* last = store.atOrBefore(1 << 30);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->position, 8192);
    EXPECT_EQ(last->state.top(), &comment);
}

TEST(CSyntaxStateStore, SecondStateAtAPositionKeepsTheFirst) {
    CSyntaxBlock comment(0x13, L"blockcomment", L"/*", L"*/", false, false);
    CContextStack open;
    open.push(&comment);
    CSyntaxStateStore store;
    store.add(100, CContextStack());
    store.add(100, open);
    EXPECT_EQ(store.count(), 1);
    EXPECT_EQ(store.atOrBefore(100)->state.depth(), 0);
}

} // namespace
