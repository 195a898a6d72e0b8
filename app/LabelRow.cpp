/*
 * Draws the function-key label row on the bottom screen line, with eight label sets chosen by the
 * Alt, Ctrl and Shift bits. follow switches sets as the modifiers change, but only while the
 * bottom line still shows exactly what was last drawn, so it does not paint over other output.
 * keyCode turns a label position and modifiers back into a function-key code.
 */
#include "app/LabelRow.h"

#include "console/CConsole.h"
#include "viewer/KeyLabels.h"

namespace {

// Rows are in setIndex order: 0 none, 1 Alt, 2 Ctrl, 3 Alt+Ctrl, 4 Shift, 5 Alt+Shift, 6
// Ctrl+Shift, 7 all three.
const char* const kLabels[LabelRow::kSets][LabelRow::kKeys] = {
    {"1Help", "2Menu", "3View", "4Edit", "5Copy", "6RenMov", "7Mkdir", "8Delete", "9PullDn",
     "10Quit"},
    {"1Left", "2Right", "3View..", "4Edit..", "5DStore", "6Object", "7Find", "8Histry", "9EGA Ln",
     "10Tree"},
    {"1Left", "2Right", "3Name", "4Exten", "5Time", "6Size", "7Unsort", "8Revers", "9", "10"},
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
    {"1Manual", "2MnMenu", "3View..", "4Edit..", "5Copy", "6Rename", "7MkArch", "8DelOne",
     "9SavSet", "10MenuRe"},
    {"1Brief", "2Full", "3Wide", "4BriefW", "5Unix", "6", "7FindRC", "8DirHst", "9ColChg", "10"},
    {"1", "2", "3", "4", "5SymLnk", "6", "7", "8", "9", "10"},
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
};

// The modifiers of the set on screen (none drawn yet: no set).
uint32_t s_drawn = 0xFFFFFFFF;

} // namespace

int LabelRow::setIndex(uint32_t modifiers) {
    // Ctrl+Shift gives 2 + 4 = 6, the set whose "5SymLnk" matches the Ctrl-Shift-F5 symlink
    // command.
    return ((modifiers & modAlt) ? 1 : 0) + ((modifiers & modCtrl) ? 2 : 0) +
           ((modifiers & modShift) ? 4 : 0);
}

const char* LabelRow::label(int set, int key) {
    // The set is masked to 0 to 7; the key index is not checked and must be 0 to 9.
    return kLabels[set & 7][key];
}

std::vector<Cell> LabelRow::cells(int columns, uint32_t modifiers) {
    const char* labels[kKeys];
    for (int key = 0; key < kKeys; ++key)
        labels[key] = label(setIndex(modifiers), key);
    return KeyLabels::cells(columns, labels);
}

void LabelRow::draw(CConsole& console, uint32_t modifiers) {
    std::vector<Cell> row = cells(console.columns(), modifiers);
    // A zero cell follows the labels, and writeCells is given no length.
    row.push_back(Cell{0, 0});
    console.writeCells(0, console.rows() - 1, row.data());
    // Recorded so that follow can tell which set is on screen.
    s_drawn = modifiers;
}

void LabelRow::follow(CConsole& console) {
    const uint32_t modifiers = currentModifierState & modPointerMask;
    if (modifiers == s_drawn) return;
    // Before any draw, s_drawn is all ones, setIndex gives 7, and the comparison is against the
    // set with number-only labels.
    const std::vector<Cell> shown = cells(console.columns(), s_drawn);
    std::vector<Cell> row(shown.size());
    const int count =
        console.copyRow(0, console.rows() - 1, static_cast<int>(row.size()), row.data());
    // Only the cells actually read back are compared; any difference means something else covers
    // the row, so it is left alone.
    for (int x = 0; x < count; ++x)
        if (row[x].ch != shown[x].ch || row[x].attr != shown[x].attr) return;
    draw(console, modifiers);
}

int LabelRow::keyAtColumn(int x, int columns) {
    return KeyLabels::keyAtColumn(x, columns);
}

uint32_t LabelRow::keyCode(int key, uint32_t modifiers) {
    int n = key + 1;
    // Alt+Shift is checked first, so all three modifiers give kbAltShiftFn, and Alt+Ctrl without
    // Shift gives kbAltFn.
    bool shift = modifiers & modShift, ctrl = modifiers & modCtrl, alt = modifiers & modAlt;
    // For key 4 (label "5") with Ctrl+Shift held, n is 5 and the result is kbCtrlShiftFn(5).
    if (alt && shift) return kbAltShiftFn(n);
    if (ctrl && shift) return kbCtrlShiftFn(n);
    if (alt) return kbAltFn(n);
    if (ctrl) return kbCtrlFn(n);
    if (shift) return kbShiftFn(n);
    return kbFn(n);
}
