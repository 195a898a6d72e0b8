#pragma once

#include "foundation/TObjectStore.h"
#include "foundation/Westring.h"

// The command line under the panels: at most kMaxLength characters, a cursor
// (0 .. length), a horizontal scroll offset, browsing of the command history
// and completion from it. Every editing operation returns false when it
// changed nothing (a character that would make the line too long is
// ignored, a cursor already at the edge stays).
//
// The history is passed in on each call (oldest first, as History keeps it);
// the line remembers only its position in it.
class CommandLine {
public:
    static constexpr int kMaxLength = 512;
    using Store = TObjectStore<Westring>;

    const Westring& text() const { return m_text; }
    int cursor() const { return m_cursor; }
    int scroll() const { return m_scroll; }
    bool empty() const { return m_text.empty(); }
    bool browsing() const { return m_historyPosition != 0; }

    // Replaces the whole line and puts the cursor at its end; the history
    // position and the completion restart.
    void set(const Westring& text);
    void clear() { set(Westring()); }

    bool insert(wchar_t c);
    // All or nothing: false when the result would be too long.
    bool insert(const Westring& text);
    bool left();
    bool right();
    bool home();
    bool end();
    bool wordLeft();
    // With briefWordRight the cursor lands just after the end of the next
    // word; without it on the start of the next word.
    bool wordRight(bool briefWordRight);
    bool backspace();
    bool deleteAtCursor();
    bool deleteWordLeft();
    bool deleteWordRight(bool briefWordRight);

    // Ctrl-E: the next older command; the first press saves the typed line,
    // which comes back after the oldest command.
    bool historyOlder(const Store& history);
    // Ctrl-X: the next newer command; from the typed line it wraps to the
    // oldest, and after the newest the typed line comes back.
    bool historyNewer(const Store& history);
    // Ctrl-Enter (older) and Ctrl-Shift-Enter: the text left of the cursor is
    // completed from the history (case-insensitively), continuing from the
    // last match. False, line unchanged, when no command matches.
    bool complete(const Store& history, bool older);

    // Adjusts the scroll offset so that the cursor is visible in `width`
    // cells; returns the offset.
    int scrollFor(int width);

    static bool isWordCharacter(wchar_t c);

private:
    int wordRightPosition(bool briefWordRight) const;
    int wordLeftPosition() const;
    void showHistoryEntry(const Store& history);
    void resetHistory() {
        m_historyPosition = 0;
        m_completion = -1;
    }

    Westring m_text;
    int m_cursor = 0;
    int m_scroll = 0;
    // 0: not browsing; k: the k-th command counted from the newest.
    int m_historyPosition = 0;
    Westring m_savedLine;
    // Index of the last completion match in the history, -1 before the first.
    int m_completion = -1;
};
