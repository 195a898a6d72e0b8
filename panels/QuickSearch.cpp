/*
 * Moves a panel's cursor to entries whose names begin with the text kept in panel.quickSearch,
 * comparing characters through CaseTable::upper. addCharacter lengthens the text and searches from
 * the cursor onward with wrap-around. nextMatch steps between matches, complete extends the text
 * to the prefix all matches share, and handleKey routes keys to these while StickyAlt is on. All
 * of them move the cursor through showIndex, which scrolls only when the target is off the page.
 */
#include "panels/QuickSearch.h"

#include "console/KeyCodes.h"
#include "foundation/CaseTable.h"
#include "panels/PanelGeometry.h"
#include "panels/TPanel.h"
#include "shell/Settings.h"

bool QuickSearch::beginsWith(const wchar_t* name, const wchar_t* prefix) {
    // An empty prefix matches every name; a name shorter than the prefix fails at its terminating
    // zero.
    for (; *prefix; ++prefix, ++name)
        if (!*name || CaseTable::upper(*name) != CaseTable::upper(*prefix)) return false;
    return true;
}

void QuickSearch::showIndex(TPanel& panel, int index) {
    int page = PanelGeometry::pageSize(panel.style);
    if (index >= panel.top && index < panel.top + page)
        panel.cursorRow = index - panel.top;
    else
        panel.placeCursor(index, page);
    panel.redraw = true;
}

bool QuickSearch::addCharacter(TPanel& panel, wchar_t c) {
    if (!panel.visible || panel.kind != kPanelFiles || panel.count <= 0) return false;
    Westring old = panel.quickSearch;
    entry* here = panel.current();
    // The old text is kept only while the entry under the cursor still begins with it. For
    // example, if the cursor was moved to "zeta" after typing "ab", typing "c" searches for "c"
    // alone.
    Westring text = (here && beginsWith(here->name(), old.c_str())) ? old : Westring();
    text += c;
    int start = panel.currentIndex();
    // The search includes the cursor's own entry, so an entry that still matches the longer text
    // keeps the cursor.
    for (int n = 0; n < panel.count; ++n) {
        int i = (start + n) % panel.count;
        if (!beginsWith(panel.entries[i]->name(), text.c_str())) continue;
        panel.quickSearch = text;
        showIndex(panel, i);
        return true;
    }
    // Only the character goes again; a restart stays.
    text.truncate(text.length() - 1);
    panel.quickSearch = text;
    panel.redraw = true;
    return false;
}

bool QuickSearch::removeCharacter(TPanel& panel) {
    int length = panel.quickSearch.length();
    if (length == 0) return false;
    panel.quickSearch.truncate(length - 1);
    panel.redraw = true;
    return true;
}

bool QuickSearch::nextMatch(TPanel& panel, int direction) {
    if (panel.count <= 0) return false;
    int start = panel.currentIndex();
    for (int n = 1; n < panel.count; ++n) {
        // Counting n from 1 skips the current entry. The double modulo keeps the index
        // non-negative going backwards: with start 0 and count 10, (0 - 1) % 10 is -1, and adding
        // 10 then taking % 10 gives 9.
        int i = ((start + direction * n) % panel.count + panel.count) % panel.count;
        if (!beginsWith(panel.entries[i]->name(), panel.quickSearch.c_str())) continue;
        showIndex(panel, i);
        return true;
    }
    return false;
}

bool QuickSearch::complete(TPanel& panel) {
    const wchar_t* first = nullptr;
    int common = 0;
    for (int i = 0; i < panel.count; ++i) {
        const wchar_t* name = panel.entries[i]->name();
        if (!beginsWith(name, panel.quickSearch.c_str())) continue;
        if (!first) {
            first = name;
            // The first match's full length is the upper bound; each later match shrinks common to
            // the characters it shares.
            common = panel.entries[i]->nameLength();
            continue;
        }
        int same = 0;
        while (same < common && name[same] &&
               CaseTable::upper(name[same]) == CaseTable::upper(first[same]))
            ++same;
        common = same;
    }
    // The text changes only when the shared prefix is longer. "re" with "readme" and "report"
    // gives common 2, so the result is false; with "readme" and "ready" it gives 4, which becomes
    // "read".
    if (!first || common <= panel.quickSearch.length()) return false;
    // The extended text takes the letter case of the first match.
    panel.quickSearch = Westring(first, common);
    panel.redraw = true;
    return true;
}

bool QuickSearch::handleKey(TPanel& panel, uint32_t key) {
    if (panel.quickSearch.empty() || !settings().StickyAlt) return false;
    // The comma operator discards the call's result, so the key counts as handled even when
    // nothing changed.
    if (key == kbBackspace) return removeCharacter(panel), true;
    if (key == kbAltUp) return nextMatch(panel, -1), true;
    if (key == kbAltDown) return nextMatch(panel, 1), true;
    if (key == kbShiftTab) return complete(panel), true;
    if (key >= 32 && key <= 0xFFFF && key != 0x7F) return addCharacter(panel, wchar_t(key)), true;
    return false;
}

void QuickSearch::end(TPanel& panel) {
    if (panel.quickSearch.empty()) return;
    panel.quickSearch.clear();
    panel.redraw = true;
}
