#pragma once

#include "dialogs/ListBoxBase.h"

#include <atomic>

class FFEntryStore;
struct FindResult;

// The result list of the find dialog: size (or "SUBDIR"), date, time, a mark
// for hidden entries and the full path of each result. While `follow` is
// set the cursor stays on the last result as results arrive; moving it
// clears the flag.
class EntryListBox : public ListBoxBase {
public:
    EntryListBox(Dialog* dialog, int x, int y, int width, int height, FFEntryStore& store,
                 int* selected);

    bool handleEvent(const DialogEvent& event) override;
    void drawItem(int row, int item, uint8_t attribute) override;

    void setFollow(bool on) { m_follow = on; }
    bool follow() const { return m_follow; }

    // The text of a result's row, pathWidth columns left for its path.
    static Westring rowText(const FindResult& result, int pathWidth);

protected:
    bool handleKey(uint32_t code) override;

private:
    FFEntryStore& m_store;
    int* m_selectedIndex;
    bool m_follow = true;
};
