#pragma once

#include <cstdint>

class TPanel;

// One small function per panel command; the main loop maps keys and menu
// codes to them. Each acts on the panel it is given (the active one, or the
// one a menu names) and marks what must be redrawn. Functions returning bool
// return false when the command did not apply (so the key may belong to
// someone else).
class PanelCommands {
public:
    static bool cursorUp(TPanel& panel);
    static bool cursorDown(TPanel& panel);
    static bool pageUp(TPanel& panel);
    static bool pageDown(TPanel& panel);
    static bool cursorHome(TPanel& panel);
    static bool cursorEnd(TPanel& panel);
    // Only in the styles whose columns hold entries.
    static bool columnLeft(TPanel& panel);
    static bool columnRight(TPanel& panel);
    // Ins: toggle the tag of the entry under the cursor, then move down.
    static bool toggleTagAndDown(TPanel& panel);
    // Alt-Up, Alt-Down outside a quick search.
    static bool previousTagged(TPanel& panel);
    static bool nextTagged(TPanel& panel);

    static void selectGroup(TPanel& panel);
    static void unselectGroup(TPanel& panel);
    // `shift`: Shift was held (inverts "TagDirs").
    static void tagAll(TPanel& panel, bool shift);
    static void untagAll(TPanel& panel, bool shift);
    static void invertSelection(TPanel& panel, bool shift);
    static void restoreSelection(TPanel& panel);

    // Alt+character starts or continues the quick search; with "StickyAlt"
    // on, quickSearchKey takes the keys that continue it and returns false
    // for a key that ends it.
    static bool quickSearchCharacter(TPanel& panel, wchar_t c);
    static bool quickSearchKey(TPanel& panel, uint32_t key);
    static bool quickSearchBackspace(TPanel& panel);

    static void setStyle(TPanel& panel, int style);
    static void sortBy(TPanel& panel, int key);
    static void reverseSort(TPanel& panel);
    static void editFilter(TPanel& panel);

    // Ctrl-R: reads the directory again, keeping tags and cursor entry.
    static void reread(TPanel& panel);
    // Ctrl-H: hidden files on or off; both panels re-read.
    static void toggleHidden(TPanel& left, TPanel& right);

    static int enter(TPanel& panel);
    static int toParent(TPanel& panel);
    static int toRoot(TPanel& panel);
    static int toOtherPanelPath(TPanel& panel, const TPanel& other);
    static int toPrevious(TPanel& panel);
    // Ctrl-G: to the target of the link under the cursor.
    static int toLinkTarget(TPanel& panel);
    // Ctrl-L and the Info menu entries.
    static void toggleInfo(TPanel& panel);
};
