#pragma once

#include <cstdint>

class TPanel;

// Quick search in a panel: typed characters move the cursor to the first
// entry whose name begins with the text (ignoring case). The text lives in
// the panel (quickSearch); any cursor movement clears it.
class QuickSearch {
public:
    // Adds a character (from Alt+character). False when no entry begins
    // with the longer text; the text then stays as it was.
    static bool addCharacter(TPanel& panel, wchar_t c);
    // With "StickyAlt" on, the keys that continue a search: characters 32 to
    // 0xFFFF, Backspace, Alt-Up, Alt-Down, Shift-Tab. False for any other key
    // (which ends the search and belongs to the main loop) or when no search
    // is active.
    static bool handleKey(TPanel& panel, uint32_t key);
    static void end(TPanel& panel);

    static bool removeCharacter(TPanel& panel);
    // The next (direction 1) or previous (-1) entry matching the text.
    static bool nextMatch(TPanel& panel, int direction);
    // Extends the text to the longest prefix shared by all matching names.
    static bool complete(TPanel& panel);

    static bool beginsWith(const wchar_t* name, const wchar_t* prefix);

private:
    static void showIndex(TPanel& panel, int index);
};
