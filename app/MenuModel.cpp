/*
 * Defines the item tables of the five pull-down menus and binds them into the single MenuModel
 * that instance() returns. The item marks are the only part that changes at run time.
 * MainLoop::updateMenuMarks calls clearMarks and then mark before every run, so the marks never
 * outlive one opening. An item returns either a MenuCode or an ordinary key code. The latter makes
 * a menu choice behave exactly like pressing that key.
 */
#include "app/MenuModel.h"

#include "app/MenuCodes.h"
#include "console/KeyCodes.h"

namespace {

using namespace MenuCode;

// A null text is what separator() tests. Code 0 is the value the menu returns for nothing chosen.
#define SEPARATOR                                                                                  \
    { nullptr, 0, L' ', 0 }

// The tables are not const because mark() writes into them. hotKey is an index into the text; for
// example, 1 in "Extension" picks 'x'. The On/Off and Drive items return the plain keys Ctrl-F1
// and Alt-F1, while the right table returns the F2 forms.
MenuItem leftItems[] = {
    {"Brief       AlSh-F1", 0, L' ', kBriefLeft},
    {"Full        AlSh-F2", 0, L' ', kFullLeft},
    {"Wide        AlSh-F3", 0, L' ', kWideLeft},
    {"Brief-Wide  AlSh-F4", 3, L' ', kBriefWideLeft},
    {"Unix detail AlSh-F5", 8, L' ', kUnixLeft},
    {"Info        Ctrl-L", 0, L' ', kInfoLeft},
    {"Tree", 0, L' ', kTreeLeft},
    {"On/Off      Ctrl-F1", 0, L' ', kbCtrlF1},
    SEPARATOR,
    {"Name        Ctrl-F3", 0, L' ', kSortLeft + 0},
    {"Extension   Ctrl-F4", 1, L' ', kSortLeft + 1},
    {"Time        Ctrl-F5", 2, L' ', kSortLeft + 2},
    {"Size        Ctrl-F6", 0, L' ', kSortLeft + 3},
    {"Unsorted    Ctrl-F7", 0, L' ', kSortLeft + 4},
    {"Reverse     Ctrl-F8", 2, L' ', kReverseLeft},
    SEPARATOR,
    {"Re-Read     Ctrl-R", 0, L' ', kRereadLeft},
    {"Filter", 2, L' ', kFilterLeft},
    {"Drive       Alt-F1", 0, L' ', kbAltF1},
};

MenuItem rightItems[] = {
    {"Brief       AlSh-F1", 0, L' ', kBriefRight},
    {"Full        AlSh-F2", 0, L' ', kFullRight},
    {"Wide        AlSh-F3", 0, L' ', kWideRight},
    {"Brief-Wide  AlSh-F4", 3, L' ', kBriefWideRight},
    {"Unix detail AlSh-F5", 8, L' ', kUnixRight},
    {"Info        Ctrl-L", 0, L' ', kInfoRight},
    {"Tree", 0, L' ', kTreeRight},
    {"On/Off      Ctrl-F2", 0, L' ', kbCtrlF2},
    SEPARATOR,
    {"Name        Ctrl-F3", 0, L' ', kSortRight + 0},
    {"Extension   Ctrl-F4", 1, L' ', kSortRight + 1},
    {"Time        Ctrl-F5", 2, L' ', kSortRight + 2},
    {"Size        Ctrl-F6", 0, L' ', kSortRight + 3},
    {"Unsorted    Ctrl-F7", 0, L' ', kSortRight + 4},
    {"Reverse     Ctrl-F8", 2, L' ', kReverseRight},
    SEPARATOR,
    {"Re-Read     Ctrl-R", 0, L' ', kRereadRight},
    {"Filter", 2, L' ', kFilterRight},
    {"Drive       Alt-F2", 0, L' ', kbAltF2},
};

// Apart from the date/time and selection items, each of these returns the key code it names, so
// the Files menu reaches the same handlers as the keys.
MenuItem filesItems[] = {
    {"Manual       Shift-F1", 5, L' ', kbShiftF1},
    {"User Menu          F2", 0, L' ', kbF2},
    {"View               F3", 0, L' ', kbF3},
    {"Edit               F4", 0, L' ', kbF4},
    {"Copy               F5", 0, L' ', kbF5},
    {"Rename or Move     F6", 0, L' ', kbF6},
    {"Make Directory     F7", 0, L' ', kbF7},
    {"Delete             F8", 0, L' ', kbF8},
    SEPARATOR,
    {"File Attributes    Ctrl-A", 5, L' ', kbCtrl('a')},
    {"File Case          Ctrl-C", 0, L' ', kbCtrl('c')},
    {"File Date/Time", 10, L' ', kFileDateTime},
    {"File Information   Ctrl-I", 8, L' ', kbCtrlI},
    SEPARATOR,
    {"Select Group       Grey +", 7, L' ', kSelectGroup},
    {"Unselect Group     Grey -", 1, L' ', kUnselectGroup},
    {"Invert Sel'n       Grey *", 0, L' ', kInvertSelection},
    {"Restore Sel'n  Alt-Grey +", 2, L' ', kRestoreSelection},
    SEPARATOR,
    {"Quit               F10", 0, L' ', kbF10},
};

MenuItem commandsItems[] = {
    {"Tree                 Alt-F10", 0, L' ', kbAltF10},
    {"File Find            Alt-F7", 0, L' ', kbAltF7},
    {"History              Alt-F8", 0, L' ', kbAltF8},
    {"EGA Lines            Alt-F9", 0, L' ', kbAltF9},
    {"Directory History    Alt-\\", 1, L' ', kbAltBackslash},
    {"Stored Paths         Alt-F5", 7, L' ', kbAltF5},
    SEPARATOR,
    {"Swap Panels          Ctrl-U", 0, L' ', kbCtrl('u')},
    {"Panels On/Off        Ctrl-O", 2, L' ', kbCtrl('o')},
    {"Compare Directories  Ctrl-K", 0, L' ', kbCtrl('k')},
    {"Calculate Dir Size   Ctrl-Q", 10, L' ', kbCtrl('q')},
    {"Open GUI File Window Ctrl-W", 0, L' ', kbCtrl('w')},
    SEPARATOR,
    {"Edit Associations", 5, L' ', kEditAssociations},
    {"Edit User Menu", 10, L' ', kEditUserMenu},
};

// Only the toggles from Hidden Files to Retain Dir Count get a check mark, taken from the settings
// by updateMenuMarks. Configuration, Colours, Confirmations and Save Setup stay blank.
MenuItem optionsItems[] = {
    {"Configuration", 0, L' ', kConfiguration},
    {"Colours", 1, L' ', kColours},
    {"Confirmations", 2, L' ', kConfirmations},
    SEPARATOR,
    {"Hidden Files    Ctrl-H", 0, L' ', kHiddenFiles},
    {"Path Prompt", 0, L' ', kPathPrompt},
    {"Full Screen", 0, L' ', kFullScreen},
    {"Clock", 1, L' ', kClock},
    {"Tag Directories", 0, L' ', kTagDirectories},
    {"Thousand Separator", 3, L' ', kThousandSeparator},
    {"Retain Dir Count", 0, L' ', kRetainCount},
    SEPARATOR,
    {"Save Setup      Shft-F9", 0, L' ', kSaveSetup},
};

#undef SEPARATOR

// The count comes from the array type, so it follows any edit to a table.
template <int N> int countOf(MenuItem (&)[N]) {
    return N;
}

} // namespace

// A function-local static, built on the first call and then shared by every caller.
MenuModel& MenuModel::instance() {
    static MenuModel model;
    return model;
}

// The order here must match the kLeft..kRight enum, because menu(), mark() and menuAtColumn all
// index by it. The title columns 2, 10, 19, 31 and 42 step along barText().
MenuModel::MenuModel()
    : m_menus{
          {"  Left  ", 2, 'l', 21, leftItems, countOf(leftItems)},
          {"  Files  ", 10, 'f', 27, filesItems, countOf(filesItems)},
          {"  Commands  ", 19, 'c', 30, commandsItems, countOf(commandsItems)},
          {"  Options  ", 31, 'o', 25, optionsItems, countOf(optionsItems)},
          {"  Right  ", 42, 'r', 21, rightItems, countOf(rightItems)},
      } {}

// Each boundary is the title column of the next menu, so x = 25 gives Commands. Columns before 2
// still give Left, and every column from 42 on gives Right.
int MenuModel::menuAtColumn(int x) {
    if (x < 10) return kLeft;
    if (x < 19) return kFiles;
    if (x < 31) return kCommands;
    if (x < 42) return kOptions;
    return kRight;
}

// Separators are reset too. This is harmless, since they draw no mark.
void MenuModel::clearMarks() {
    for (Menu& menu : m_menus)
        for (int i = 0; i < menu.count; ++i)
            menu.items[i].mark = L' ';
}

// The index is not checked. Every item carrying the code is changed, and a code that is absent
// changes nothing. "Off" writes a space rather than leaving the old mark.
void MenuModel::mark(int index, uint32_t code, bool on) {
    Menu& menu = m_menus[index];
    for (int i = 0; i < menu.count; ++i)
        if (menu.items[i].code == code) menu.items[i].mark = on ? kCheckMark : L' ';
}
