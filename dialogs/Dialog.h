#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "console/Win.h"
#include "dialogs/DialogElement.h"
#include "dialogs/DialogEvent.h"
#include "foundation/Estring.h"
#include "foundation/Mutex.h"
#include "foundation/TObjectStore.h"
#include "foundation/Westring.h"

// A framed window holding up to kMaxElements controls, with focus movement,
// hot keys and a modal event loop (run) that ends with a result code: 13 for
// Enter or OK, 27 for Esc or Cancel, a button's own code otherwise.
//
// Built, run and destroyed on the application thread. Other threads touch it
// only through sendEvent, which takes the dialog lock that run holds while it
// processes one event.
class Dialog : public Win {
public:
    static constexpr int kMaxElements = 100;

    // left < 0 centres (widthOrRight is then the width); top < 0 places the
    // window vertically (heightOrBottom is then the height), as for Win.
    Dialog(int left, int top, int widthOrRight, int heightOrBottom, uint8_t attribute);
    // Deletes the elements in creation order, hides the cursor, and the Win
    // part restores the screen.
    ~Dialog() override;

    // A subclass may refuse a focus change (return false) or redirect it by
    // changing `to`.
    virtual bool canChangeFocus(int from, int& to);
    virtual void focusChanged() {}

    // Building. Each add draws the new control and returns its index, or -1
    // when the dialog is full. `group` != 0 starts a new group; bit 0 of it is
    // enterAtFirst.
    int addStaticText(int x, int y, const char* text, uint8_t attribute = 0);
    int addPushButton(int x, int y, int group, uint32_t code, const char* label);
    struct Button {
        uint32_t code;
        const char* label;
    };
    // A row of buttons, one group, ended by a button with code 0. x < 0
    // centres the row, y < 0 counts from the bottom of the inside. Returns the
    // index of the first button.
    int addButtons(int x, int y, int group, const Button* buttons);
    int addOkCancel(int x, int y, int group);
    int addCheckBox(int x, int y, int group, uint8_t* flag, const char* label, bool labelRight);
    int addCheckBox3S(int x, int y, int group, uint8_t* state, const char* label, bool labelRight);
    int addRadioButton(int x, int y, int group, int* target, int value, const char* label);
    // maxLength < 0 means 32767; history 0-11 names an input-field history
    // list, 13 none.
    int addStringField(int x, int y, int group, Westring* buffer, int width, int maxLength,
                       int history);
    int addIntegerField(int x, int y, int group, int* target, int width, bool keepText,
                        int history);
    int addExitKey(uint32_t code);
    int addListBoxString(int x, int y, int group, int width, int height, const char* const* items,
                         int count, int* selected, int closeCode);
    int addListBoxEstring(int x, int y, int group, int width, int height,
                          const TObjectStore<Estring>* store, int* selected, int closeCode);
    int addListBoxWestring(int x, int y, int group, int width, int height,
                           const TObjectStore<Westring>* store, int* selected, int closeCode);
    int addColourSelector(int x, int y, int group, int width, int height, const char* const* names,
                          uint8_t* attributes, int count, int* selected, int closeCode);
    int addProgressIndicator(int x, int y, int width, const float* fraction);
    // Adds an element made by the caller (list boxes of other subsystems).
    // The dialog takes ownership; it is deleted at once when the dialog is full.
    int addElement(DialogElement* element, int group);

    // Hot keys of elements 0 to n-1 (lower-cased; 0 means none).
    void setHotKeys(const char* characters, int n);
    uint32_t hotKey(int index) const;
    // 0 text, 1 input fields, 2 focused button.
    void setColour(int i, uint8_t attribute) { m_colours[i] = attribute; }
    uint8_t colour(int i) const { return m_colours[i]; }
    void setDefault(int index);
    int defaultResult() const { return m_defaultResult ? m_defaultResult : 13; }
    uint32_t defaultCode() const { return m_defaultResult; }

    void draw(int index = -1);
    void commitAll();
    // Hands an event to one element under the dialog lock; safe from any
    // thread while the dialog runs.
    bool sendEvent(int index, const DialogEvent& event);
    void setFocus(int index);
    // Makes the element its group's current member (a selected radio button).
    void setCurrentMember(int index);

    // Runs until a result is set or the time-out passes (result 0).
    // timeout < 0 waits without limit.
    int run(int timeout = -1);

    int count() const { return static_cast<int>(m_elements.size()); }
    DialogElement* element(int index) const { return m_elements[index].get(); }
    int focus() const { return m_focus; }
    int result() const { return m_result; }
    void setResult(int result) { m_result = result; }

    // Movement used by run and by controls that pass keys on.
    bool moveWithinGroup(int direction);
    bool moveBetweenGroups(int direction);

    // The console cursor, relative to the inside (used by focused elements).
    void showCursor(int x, int y);
    void hideCursor();

    // True when (column, row), relative to the inside, lies on the window.
    bool containsPoint(int column, int row) const;

private:
    int add(DialogElement* element, int group);
    int nextInGroup(int from, int direction) const;
    void takeHotKeyFromLabel(int index, Estring& label);
    Estring labelFor(const char* label);
    void settleFocus();
    void handleKey(uint32_t code);
    void handlePointer(const DialogEvent& event);
    void activateByCode(uint32_t code);

    std::vector<std::unique_ptr<DialogElement>> m_elements;
    std::vector<uint32_t> m_hotKeys;
    int m_focus = 0;
    int m_result = 0;
    uint32_t m_defaultResult = 0;
    uint8_t m_colours[3];
    bool m_pressedOutside = false;
    Mutex m_lock;
};
