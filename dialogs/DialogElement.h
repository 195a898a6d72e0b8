#pragma once

#include <cstdint>

#include "dialogs/DialogEvent.h"

class Dialog;

// Base of every dialog control. An element belongs to exactly one Dialog,
// which owns it and deletes it when the dialog goes away. Positions are cells
// relative to the dialog's inside.
//
// Groups: every element knows the index of its group's first element; that
// first element also remembers the member that last had the focus (current).
class DialogElement {
public:
    enum Type {
        kStaticText = 0,
        kStringField = 1,
        kIntegerField = 5,
        kPushButton = 6,
        kRadioButton = 7,
        kCheckBox = 8,
        kCheckBox3S = 9,
        kListBox = 10,
        kColourSelector = 11,
        kExitKey = 12,
        kProgressIndicator = 13,
    };

    DialogElement(Dialog* dialog, int x, int y);
    virtual ~DialogElement() = default;
    DialogElement(const DialogElement&) = delete;
    DialogElement& operator=(const DialogElement&) = delete;

    // Returns true when the event was consumed.
    virtual bool handleEvent(const DialogEvent& event);
    // A hot key or the element's key code was pressed; the base gives the
    // element the focus.
    virtual void activate(uint32_t code);
    virtual int typeId() const = 0;
    // The focus arrived (on) or left; the base redraws.
    virtual void setFocused(bool on);
    virtual void draw() = 0;
    // The dialog was accepted: store what the element holds.
    virtual void commit() {}
    // Draws one row of a list (list boxes only).
    virtual void drawItem(int /*row*/, int /*item*/, uint8_t /*attribute*/) {}

    Dialog* dialog() const { return m_dialog; }
    int index() const { return m_index; }
    int x() const { return m_x; }
    int y() const { return m_y; }
    int group() const { return m_group; }
    int current() const { return m_current; }
    bool focusable() const { return m_focusable; }
    uint32_t key() const { return m_key; }
    bool enterAtFirst() const { return m_enterAtFirst; }
    bool hasFocus() const;
    // False for an element the dialog refused because it was full.
    bool added() const { return m_added; }

    void setFocusable(bool on) { m_focusable = on; }
    void setKey(uint32_t code) { m_key = code; }

protected:
    // While the element has the focus, it decides about the console cursor.
    void showCursorAt(int x, int y);
    void hideCursor();

private:
    friend class Dialog;

    Dialog* m_dialog;
    int m_index = 0;
    int m_x;
    int m_y;
    int m_group = 0;
    int m_current = 0;
    bool m_focusable = true;
    uint32_t m_key = 0;
    bool m_enterAtFirst = false;
    bool m_added = false;
};
