#pragma once

#include "dialogs/DialogElement.h"
#include "foundation/Westring.h"

// A scrolling list of items drawn one per row. Subclasses supply the items
// through drawItem. The selected index lives in an int owned by the caller
// and is written back on every event the list handles.
//
// closeCode: 0 normal; > 0 the result of Enter and of a double click;
// -1 every key the list does not use ends the dialog with that key, and a
// click chooses.
//
// Drawing touches only the rows that change when just the selection moves
// within the page (the old and the new selected row).
class ListBoxBase : public DialogElement {
public:
    // selected may be null (the list keeps its own index).
    ListBoxBase(Dialog* dialog, int x, int y, int width, int height, int itemCount, int* selected,
                int closeCode);

    bool handleEvent(const DialogEvent& event) override;
    int typeId() const override { return kListBox; }
    void draw() override;

    int width() const { return m_width; }
    int height() const { return m_height; }
    int itemCount() const { return m_itemCount; }
    int top() const { return m_top; }
    int row() const { return m_row; }
    int selected() const { return *m_selected; }
    int closeCode() const { return m_closeCode; }
    // Forces a full redraw on the next draw.
    void invalidate() { m_lastTop = m_lastRow = -1; }

    // Milliseconds between the steps of auto-scrolling (the "ScrollDelay"
    // setting; 0 scrolls without pausing).
    static void setScrollDelay(int milliseconds);
    static int scrollDelay();

protected:
    virtual bool handleKey(uint32_t code);
    // Writes a text on a row of the list, cut or padded with spaces to the
    // width (drawItem helpers for text lists).
    void drawText(int row, const Westring& text, uint8_t attribute);
    void draw8(int row, const char* text, uint8_t attribute);

private:
    void setSelection(int index);
    void clampSelection();
    void placeSelection();
    void drawRow(int row);
    void pageUp();
    void pageDown();
    void end();
    void endDialog(int result);
    void setItemCount(int count);
    bool handlePointer(const DialogEvent& event);
    void autoScroll(int direction);

    int m_width;
    int m_height;
    int m_itemCount;
    int m_top = 0;
    int m_row = 0;
    int m_lastTop = -1;
    int m_lastRow = -1;
    int m_ownSelected = 0;
    int* m_selected;
    int m_closeCode;
};
