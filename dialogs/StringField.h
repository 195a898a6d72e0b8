#pragma once

#include "dialogs/DialogElement.h"
#include "foundation/Westring.h"

// A one-line input field editing a Westring owned by the caller, with a
// selection, word movement, the program's clipboard and an optional history
// list (0-11; FieldHistory::kNone for none).
//
// The first key typed into a fresh field replaces its text, so a proposed
// value can be overwritten without deleting it first.
class StringField : public DialogElement {
public:
    // maxLength < 0 means 32767.
    StringField(Dialog* dialog, int x, int y, Westring* buffer, int width, int maxLength,
                int history);
    // Commits unless the dialog ended with 27.
    ~StringField() override;

    bool handleEvent(const DialogEvent& event) override;
    int typeId() const override { return kStringField; }
    void draw() override;
    // Adds a non-empty text to the field's history list.
    void commit() override;

    int cursor() const { return m_cursor; }
    bool hasSelection() const { return m_selecting && m_selStart < m_selEnd; }
    int selectionStart() const { return m_selStart; }
    int selectionEnd() const { return m_selEnd; }
    bool hasHistory() const;
    // Opens the history list below the field; Enter copies the chosen entry.
    void openHistory();

protected:
    Westring& text() { return *m_buffer; }
    const Westring& text() const { return *m_buffer; }
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length) { m_maxLength = length; }
    bool handleKey(uint32_t code);
    // Called after a key or the history list changed the field, before it
    // is redrawn.
    virtual void edited() {}

private:
    bool handlePointer(const DialogEvent& event);
    bool moveKey(uint32_t code);
    bool editKey(uint32_t code);
    void typeCharacter(wchar_t c);
    void moveCursor(int position, bool extend);
    void clearSelection() { m_selecting = false; }
    void deleteRange(int from, int to);
    bool deleteSelection();
    void copySelection() const;
    void paste();
    int previousWordStart() const;
    int nextWordStart() const;
    void scrollToCursor();

    Westring* m_buffer;
    int m_width;
    int m_maxLength;
    int m_cursor = 0;
    int m_first = 0;
    int m_selStart = 0;
    int m_selEnd = 0;
    bool m_selecting = false;
    // The anchor of the selection is m_selStart (true) or m_selEnd (false).
    bool m_anchorAtStart = true;
    bool m_literalNext = false;
    bool m_replaceOnFirstKey = true;
    int m_history;
    Westring m_lastCommitted;
};
