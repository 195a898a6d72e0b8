/*
 * Drives list boxes inside a headless dialog using queued keys and pointer events. Each test then
 * checks the selection the list writes back into `selected`, the list's top and row, the drawn
 * cells and colours, and how many cells a redraw paints. Each test builds a Dialog and adds a list
 * through makeList, which also makes F10 an exit key. It then either runs the dialog with run,
 * which appends F10 so the loop always ends, or calls handleEvent and sendEvent directly. Items
 * supplies the array of C strings the list reads.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "console/HeadlessWindow.h"
#include "console/KeyCodes.h"
#include "dialogs/Dialog.h"
#include "dialogs/ListBoxBase.h"
#include "foundation/TObjectStore.h"
#include "tests/support/screen/ScreenTest.h"

namespace {

using test::picture;

// The items "item 0", "item 1", ... as 8-bit strings.
class Items {
public:
    explicit Items(int count) {
        for (int i = 0; i < count; ++i)
            m_texts.push_back("item " + std::to_string(i));
        // Pointers are taken only after every string is in place, because a later push_back could
        // reallocate m_texts and move the strings, leaving earlier c_str pointers dangling.
        for (const std::string& t : m_texts)
            m_pointers.push_back(t.c_str());
    }
    // This array and count are what addListBoxString receives; for count 0 the empty vector's
    // data() is passed together with a count of 0.
    const char* const* data() const { return m_pointers.data(); }
    int count() const { return static_cast<int>(m_pointers.size()); }

private:
    // Owns the item texts that m_pointers points into, so both vectors must live as long as the
    // list that reads them.
    std::vector<std::string> m_texts;
    std::vector<const char*> m_pointers;
};

class ListBoxTest : public test::ScreenTest {
protected:
    // A dialog whose inside starts at screen cell (1, 1) with the list at
    // (1, 1) of the inside, so list row r is screen row 2 + r, from column 2.
    ListBoxBase* makeList(Dialog& d, const Items& items, int height, int closeCode = 0) {
        // The list is 10 columns wide, which is screen columns 2 to 11 in the pictures below. It
        // reads and writes its selection through `selected`, so each case sets that field before
        // calling here.
        const int index = d.addListBoxString(1, 1, 1, 10, height, items.data(), items.count(),
                                             &selected, closeCode);
        // F10 is the key run appends, so a run ends with F10's code unless a list key closes the
        // dialog first.
        d.addExitKey(kbF10);
        // addListBoxString returns the new element's index; the cast holds because that element is
        // the list box just added.
        return static_cast<ListBoxBase*>(d.element(index));
    }
    // Runs with the keys followed by F10; whatever the dialog leaves unread
    // is dropped.
    int run(Dialog& d, const std::vector<uint32_t>& keys) {
        for (uint32_t key : keys)
            pushKey(key);
        // Pushed last so the dialog stops even when the given keys leave the list where it was.
        pushKey(kbF10);
        const int result = d.run();
        // When a list key such as Enter ends the dialog early, the later keys are still queued;
        // clearing them keeps them out of the next run.
        console().eventQueue().clear();
        return result;
    }
    // Builds a bare pointer event whose column and row are in the dialog's inside coordinates, as
    // the press test reads them.
    static DialogEvent pointer(int kind, int column, int row) {
        DialogEvent event;
        event.kind = kind;
        event.column = column;
        event.row = row;
        return event;
    }
    // Selection shared with the list. Values past the count and -1 are both valid inputs here: the
    // first is clamped, the second kept by an empty list.
    int selected = 0;
};

// One table row: item count, starting selection, keys, then the expected selection and top after
// the run. Every case uses height 5.
struct KeyCase {
    int count;
    int start;
    std::vector<uint32_t> keys;
    int selected;
    int top;
};

TEST_F(ListBoxTest, KeyTable) {
    // With 20 items and height 5, the highest top is 15. From 2, two PgDn move selection and top
    // together to 7/5 and 12/10. From 0, three PgDn give 5/5, then 10/10, then the page 15-19
    // holds the end, so the selection goes to 19 with top 15. After End (19, top 15), five Ups
    // reach 14, which is above top, so top follows to 14.
    const KeyCase cases[] = {
        {3, 0, {kbEnd}, 2, 0},
        {3, 0, {kbPgDn}, 2, 0},
        {3, 2, {kbDown}, 2, 0},
        {20, 0, {kbDown, kbDown, kbDown, kbDown, kbDown}, 5, 1}, // scrolls by one
        {20, 5, {kbUp, kbUp, kbUp, kbUp, kbUp}, 0, 0},
        {20, 0, {kbPgDn}, 5, 5},
        {20, 2, {kbPgDn, kbPgDn}, 12, 10},
        {20, 0, {kbPgDn, kbPgDn, kbPgDn}, 19, 15}, // the list ends within the next page
        {20, 19, {kbPgUp}, 14, 10},
        {20, 8, {kbPgUp}, 0, 0}, // less than a page left: first row
        {20, 7, {kbHome}, 0, 0},
        {20, 0, {kbEnd}, 19, 15},
        {20, 20, {}, 19, 15}, // a selection equal to the count
        {20, 0, {kbEnd, kbUp, kbUp, kbUp, kbUp, kbUp}, 14, 14},
        {0, 0, {kbDown, kbEnd, kbPgDn}, 0, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " items from " + std::to_string(c.start) + " " +
                     ::testing::PrintToString(c.keys));
        Items items(c.count);
        selected = c.start;
        Dialog d(0, 0, 39, 9, 0x70);
        ListBoxBase* list = makeList(d, items, 5);
        // No key in the table closes the dialog, so every case must end through F10.
        EXPECT_EQ(run(d, c.keys), static_cast<int>(kbF10));
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(list->top(), c.top);
        // The visible row is always the selection's offset from top.
        EXPECT_EQ(list->top() + list->row(), std::max(c.selected, 0));
    }
}

TEST_F(ListBoxTest, SelectionBeyondTheFirstPageShowsOnTheLastRow) {
    Items items(20);
    // The clamp happens when the list is created, before any run: 19 is shown on the last row, so
    // top is 19 - 4 = 15 and row is 4.
    selected = 30; // clamped to the last item
    Dialog d(0, 0, 39, 9, 0x70);
    ListBoxBase* list = makeList(d, items, 5);
    EXPECT_EQ(selected, 19);
    EXPECT_EQ(list->top(), 15);
    EXPECT_EQ(list->row(), 4);
}

TEST_F(ListBoxTest, DrawsItemsPaddedWithTheSelectedRowHighlightedWhileFocused) {
    Items items(3);
    selected = 1;
    Dialog d(0, 0, 39, 9, 0x70);
    uint8_t flag = 0;
    // Added first, so the check box holds focus and the list draws unfocused; in setFocus(1)
    // below, index 1 is the list.
    d.addCheckBox(20, 0, 1, &flag, "x", true); // takes the focus first
    makeList(d, items, 5);
    // Screen rows 2-6, columns 2-11: three items padded to width 10, then two blank rows for the
    // unused height.
    EXPECT_EQ(screenText(2, 2, 11, 6), picture(R"(
item 0    
item 1    
item 2    
          
          )"));
    EXPECT_EQ(screenAttrs(2, 3, 3, 3), "3F 3F"); // not focused: "Menu"
    d.setFocus(1);
    EXPECT_EQ(screenAttrs(2, 2, 3, 4), "3F 3F\n0F 0F\n3F 3F"); // "Menu Highlight"
}

TEST_F(ListBoxTest, EnterAndDoubleClickUseTheCloseCode) {
    Items items(5);
    {
        Dialog d(0, 0, 39, 9, 0x70);
        makeList(d, items, 5);
        // Close code 0 leaves Enter as the dialog's own key, which returns 13 after Down has moved
        // the selection to 1.
        EXPECT_EQ(run(d, {kbDown, kbEnter}), 13);
        EXPECT_EQ(selected, 1);
    }
    {
        Dialog d(0, 0, 39, 9, 0x70);
        makeList(d, items, 5, 42);
        EXPECT_EQ(run(d, {kbEnter}), 42);
    }
    {
        Dialog d(0, 0, 39, 9, 0x70);
        makeList(d, items, 5, 42);
        // Screen row 5 is list row 5 - 2 = 3, so the double click chooses item 3 and returns close
        // code 42.
        screen().pushDoubleClick(4, 5);
        EXPECT_EQ(run(d, {}), 42);
        EXPECT_EQ(selected, 3);
    }
}

TEST_F(ListBoxTest, CloseCodeMinusOneEndsOnAnyKeyAndChoosesOnClick) {
    Items items(5);
    {
        Dialog d(0, 0, 39, 9, 0x70);
        makeList(d, items, 5, -1);
        // Close code -1: a key the list does not use, here 'x', ends the dialog with that key's
        // code and keeps the selection made before it.
        EXPECT_EQ(run(d, {kbDown, 'x'}), 'x');
        EXPECT_EQ(selected, 1);
    }
    {
        Dialog d(0, 0, 39, 9, 0x70);
        makeList(d, items, 5, -1);
        // Screen row 4 is list row 2; one click chooses that item and returns 13.
        screen().pushClick(4, 4);
        EXPECT_EQ(run(d, {}), 13);
        EXPECT_EQ(selected, 2);
    }
}

TEST_F(ListBoxTest, ClickPastTheLastItemSelectsIt) {
    Items items(3);
    Dialog d(0, 0, 39, 9, 0x70);
    makeList(d, items, 5);
    // Screen row 6 is list row 4, below the third and last item, yet the last item is selected.
    screen().pushClick(4, 6);
    run(d, {});
    EXPECT_EQ(selected, 2);
}

TEST_F(ListBoxTest, PressBelowOrAboveTheListScrollsToTheEndOrStart) {
    Items items(20);
    Dialog d(0, 0, 39, 12, 0x70);
    ListBoxBase* list = makeList(d, items, 5);
    // The list occupies inside rows 1-5: row 7 is the second row below it.
    EXPECT_TRUE(list->handleEvent(pointer(DialogEvent::kLeftPress, 3, 7)));
    EXPECT_EQ(selected, 19);
    EXPECT_EQ(list->top(), 15);
    EXPECT_EQ(screenText(2, 2, 11, 6), picture(R"(
item 15   
item 16   
item 17   
item 18   
item 19   )"));
    // A drag above the list, at row 0, goes back to the first item and top 0.
    EXPECT_TRUE(list->handleEvent(pointer(DialogEvent::kLeftDrag, 3, 0)));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(list->top(), 0);
    // Further away, or a release there, is not the list's.
    EXPECT_FALSE(list->handleEvent(pointer(DialogEvent::kLeftPress, 3, 8)));
    EXPECT_FALSE(list->handleEvent(pointer(DialogEvent::kLeftRelease, 3, 7)));
}

TEST_F(ListBoxTest, AutoScrollStopsWhenInputIsWaiting) {
    Items items(20);
    Dialog d(0, 0, 39, 12, 0x70);
    ListBoxBase* list = makeList(d, items, 5);
    // A key already queued stops the auto-scroll after its first step. The press just below the
    // list, at row 6, then only moves the selection to the last visible row, 4, with top still 0.
    // The closing d.run() consumes that F10.
    pushKey(kbF10); // already waiting: only the selection moves
    EXPECT_TRUE(list->handleEvent(pointer(DialogEvent::kLeftPress, 3, 6)));
    EXPECT_EQ(selected, 4);
    EXPECT_EQ(list->top(), 0);
    d.run();
}

TEST_F(ListBoxTest, SetCountAndRefreshEvents) {
    Items items(20);
    Dialog d(0, 0, 39, 9, 0x70);
    ListBoxBase* list = makeList(d, items, 5);
    DialogEvent grow;
    grow.kind = DialogEvent::kSetCount;
    // kSetCount carries the new item count in code. Element 0 is the list, the only element, and
    // it redraws its 2 items with the rest of the page blank.
    grow.code = 2;
    EXPECT_TRUE(d.sendEvent(0, grow));
    EXPECT_EQ(screenText(2, 2, 11, 4), picture(R"(
item 0    
item 1    
          )"));
    // A page that was full and stays full is not redrawn.
    grow.code = 20;
    d.sendEvent(0, grow);
    // Counts are reset after the change to 20, so only the change to 15 is measured; both counts
    // fill the 5-row page, so nothing is painted.
    window().resetCounts();
    grow.code = 15;
    d.sendEvent(0, grow);
    EXPECT_EQ(window().paintedCellCount(), 0);
    DialogEvent refresh;
    refresh.kind = DialogEvent::kRefresh;
    // The list does not claim the refresh, which returns false, but the count of 15 set above
    // still holds.
    EXPECT_FALSE(d.sendEvent(0, refresh));
    EXPECT_EQ(list->itemCount(), 15);
    // Shrunk to its selection, the list selects its new last item.
    DialogEvent end;
    end.kind = DialogEvent::kKey;
    end.code = kbEnd;
    // End selects item 14, the last of 15.
    list->handleEvent(end);
    grow.code = 14;
    d.sendEvent(0, grow);
    d.sendEvent(0, refresh);
    // Shrinking to 14 items leaves selection 14 out of range; after the refresh it becomes the new
    // last item, 13.
    EXPECT_EQ(selected, 13);
}

TEST_F(ListBoxTest, EmptyListKeepsItsSelection) {
    Items items(0);
    // A selection of -1 on an empty list must survive both creation and a Down key.
    selected = -1;
    Dialog d(0, 0, 39, 9, 0x70);
    makeList(d, items, 3);
    EXPECT_EQ(run(d, {kbDown}), static_cast<int>(kbF10));
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(screenText(2, 2, 11, 4), picture(R"(
          
          
          )"));
}

TEST_F(ListBoxTest, WideAndEightBitStoreLists) {
    TObjectStore<Westring> wide;
    wide.append(new Westring(L"größe"));
    wide.append(new Westring(L"a very long entry"));
    TObjectStore<Estring> narrow;
    narrow.append(new Estring("plain"));
    int a = 0, b = 0;
    Dialog d(0, 0, 39, 9, 0x70);
    d.addListBoxWestring(1, 1, 1, 10, 2, &wide, &a, 0);
    // The second list sits at inside column 15, which is screen column 16. The first list's long
    // wide entry is cut to its width of 10, giving "a very lon".
    d.addListBoxEstring(15, 1, 1, 6, 2, &narrow, &b, 0);
    EXPECT_EQ(screenText(2, 2, 21, 3), picture(R"(
größe         plain 
a very lon          )"));
}

// Redrawing a long list: moving the selection within the page repaints two
// rows, scrolling repaints one page, never more.
TEST_F(ListBoxTest, LongListRedrawsAtMostTwoRowsOrOnePage) {
    // 100000 items check that redrawing depends on the page, not on the list's length.
    Items items(100000);
    Dialog d(0, 0, 39, 23, 0x70);
    const int height = 20, width = 10;
    ListBoxBase* list = makeList(d, items, height);
    struct Step {
        const char* name;
        std::vector<uint32_t> keys;
        long maxCells;
    };
    // A Down for each row with the first replaced by Home: Home, then 19 Downs reach row 19, the
    // bottom one. The appended Down is the measured key that scrolls by one.
    std::vector<uint32_t> toBottomRow(height, kbDown); // then one more Down scrolls
    toBottomRow.front() = kbHome;
    toBottomRow.push_back(kbDown);
    // Moving within the page repaints the old and new rows, 2 × 10 cells. Any key that scrolls may
    // repaint the whole 20 × 10 page, but no more.
    const Step steps[] = {
        {"Down within the page", {kbDown}, 2L * width},
        {"Down at the bottom (scrolls)", toBottomRow, height * width},
        {"PgDn", {kbPgDn}, height * width},
        {"End", {kbEnd}, height * width},
    };
    // First draw, so that the page is already on the screen when the measuring starts.
    run(d, {});
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // All but the last key are replayed unmeasured; only the final key's redraw is counted.
        for (size_t i = 0; i + 1 < step.keys.size(); ++i)
            pushKey(step.keys[i]);
        run(d, {});
        window().resetCounts();
        run(d, {step.keys.back()});
        EXPECT_LE(window().paintedCellCount(), step.maxCells);
        // At most one paint call per key.
        EXPECT_LE(window().paintCount(), 1);
        std::printf("%-30s %d paint(s), %ld cells\n", step.name, window().paintCount(),
                    window().paintedCellCount());
    }
    // End, the last step, leaves the last item selected and the final page on screen.
    EXPECT_EQ(selected, 99999);
    EXPECT_EQ(list->top(), 100000 - height);
}

} // namespace
