/*
 * Registers the panel handlers in a KeyTable and carries them out: each handler gets the main loop
 * and the key or menu code that reached it, picks a panel (the active one, the other one, or the
 * side a left/right menu code names), calls PanelCommands or ArchiveNavigation, and then marks
 * that panel or the whole screen for redrawing. Several handlers act only on a visible file list,
 * and with the panels off the cursor and left/right keys work the command line instead. The one
 * piece of state kept here is which panels were on before Ctrl-O turned both off, written on the
 * way off and read on the way back.
 */
#include "app/PanelKeyCommands.h"

#include "app/KeyTable.h"
#include "app/MainLoop.h"
#include "app/MenuCodes.h"
#include "archives/ArchiveNavigation.h"
#include "console/KeyCodes.h"
#include "console/Win.h"
#include "panels/PanelCommands.h"
#include "panels/PanelNavigation.h"
#include "panels/PanelReader.h"
#include "panels/PanelTagging.h"
#include "panels/PanelWindow.h"
#include "panels/TPanel.h"
#include "shell/History.h"
#include "shell/Settings.h"

#include <utility>

namespace {

// Panels that were on before Ctrl-O switched both off.
bool s_shownBeforeOff[2] = {true, true};

// Going back undoes the way there, so the directory returned to leaves the
// directory history when it is the newest entry.
void backToPrevious(TPanel& panel) {
    // The path is read before toPrevious runs, so the comparison uses the directory aimed at,
    // whatever toPrevious leaves in previousPath. The history entry is dropped only when
    // toPrevious returns 0, the path was not empty, and the panel now stands on that same path.
    const Westring previous = panel.previousPath;
    if (PanelCommands::toPrevious(panel) == 0 && !previous.empty() && panel.path.sameAs(previous))
        History::current().dropNewestDirectory(previous);
}

// Hidden panels and panels of any kind other than kPanelFiles fail this test.
bool isFileList(const TPanel& panel) {
    return panel.visible && panel.kind == kPanelFiles;
}

bool shiftHeld(const MainLoop& loop) {
    return loop.modifiers() & modShift;
}

// Menu codes name a panel by their left or right form.
int sideOf(uint32_t code, uint32_t firstLeft, uint32_t firstRight, int span) {
    // Returns 1 when code lies in [firstRight, firstRight + span) and 0 for every other code, left
    // form or not. Example: with span 6, firstRight + 5 gives 1 and firstRight + 6 gives 0.
    if (code >= firstRight && code < firstRight + span) return 1;
    (void)firstLeft;
    return 0;
}

} // namespace

// Handlers receive the code that fired them, so one handler serves a whole group and tells its
// keys apart by comparing the code. The sort menu codes are taken as six consecutive values per
// side, starting at kSortLeft and kSortRight.
void PanelKeyCommands::install(KeyTable& keys) {
    for (uint32_t code : {kbUp, kbDown, kbPgUp, kbPgDn, kbHome, kbEnd})
        keys.add(code, cursorKey);
    keys.add(kbLeft, leftRight);
    keys.add(kbRight, leftRight);
    for (uint32_t code :
         {kbCtrlPgUp, kbCtrlPgDn, kbCtrlBackslash, kbCtrlShiftQuote, kbCtrlMinus, kbCtrl('g')})
        keys.add(code, directoryKey);
    keys.add(kbTab, nextPanel);
    keys.add(kbShiftTab, nextPanel);
    for (uint32_t code :
         {kbIns, kbCtrlGreyPlus, kbCtrlShiftGreyPlus, kbCtrlGreyMinus, kbCtrlShiftGreyMinus,
          kbAltGreyPlus, kbGreyStar, MenuCode::kInvertSelection, MenuCode::kRestoreSelection})
        keys.add(code, tagKey);
    for (uint32_t code : {kbGreyPlus, kbGreyMinus, kbCtrl('t'), kbCtrl('y'), MenuCode::kSelectGroup,
                          MenuCode::kUnselectGroup})
        keys.add(code, groupKey);
    for (uint32_t code : {kbAltUp, kbAltDown, kbAltBackspace})
        keys.add(code, quickSearchKey);
    for (int n = 1; n <= 5; ++n)
        keys.add(kbAltShiftFn(n), styleKey);
    for (uint32_t code :
         {MenuCode::kBriefLeft, MenuCode::kBriefRight, MenuCode::kFullLeft, MenuCode::kFullRight,
          MenuCode::kWideLeft, MenuCode::kWideRight, MenuCode::kBriefWideLeft,
          MenuCode::kBriefWideRight, MenuCode::kUnixLeft, MenuCode::kUnixRight})
        keys.add(code, styleMenu);
    // Ctrl-F3 to Ctrl-F8 are six keys, matching the six sort codes per side that sortKey maps them
    // onto.
    for (int n = 3; n <= 8; ++n)
        keys.add(kbCtrlFn(n), sortKey);
    for (uint32_t i = 0; i < 6; ++i) {
        keys.add(MenuCode::kSortLeft + i, sortMenu);
        keys.add(MenuCode::kSortRight + i, sortMenu);
    }
    for (uint32_t code : {kbCtrlF1, kbCtrlF2, kbCtrl('p')})
        keys.add(code, panelOnOff);
    keys.add(kbCtrl('o'), togglePanels);
    keys.add(kbCtrl('u'), swapPanels);
    for (uint32_t code : {kbCtrl('l'), MenuCode::kInfoLeft, MenuCode::kInfoRight})
        keys.add(code, infoKey);
    for (uint32_t code : {kbCtrl('r'), MenuCode::kRereadLeft, MenuCode::kRereadRight})
        keys.add(code, rereadKey);
    keys.add(MenuCode::kFilterLeft, filterMenu);
    keys.add(MenuCode::kFilterRight, filterMenu);
    keys.add(kbCtrl('h'), hiddenKey);
    keys.add(MenuCode::kHiddenFiles, hiddenKey);
}

void PanelKeyCommands::cursorKey(MainLoop& loop, uint32_t code) {
    // PgUp and PgDn have no command-line action, so with the panels off they do nothing.
    if (loop.panelsOff()) {
        // With the panels off the cursor keys work the command line.
        CommandLine& line = loop.commandLine();
        const History::Store& history = History::current().commands();
        if (code == kbUp) line.historyOlder(history);
        if (code == kbDown) line.historyNewer(history);
        if (code == kbHome) line.home();
        if (code == kbEnd) line.end();
        return;
    }
    TPanel& panel = loop.activePanel();
    // Info, tree or other non-file panels ignore the cursor keys.
    if (!isFileList(panel)) return;
    switch (code) {
    case kbUp:
        PanelCommands::cursorUp(panel);
        break;
    case kbDown:
        PanelCommands::cursorDown(panel);
        break;
    case kbPgUp:
        PanelCommands::pageUp(panel);
        break;
    case kbPgDn:
        PanelCommands::pageDown(panel);
        break;
    case kbHome:
        PanelCommands::cursorHome(panel);
        break;
    case kbEnd:
        PanelCommands::cursorEnd(panel);
        break;
    default:
        break;
    }
    // The panel is marked for redrawing even when the cursor did not move.
    panel.redraw = true;
}

// Left and Right first try to move the cursor bar one column in a file list. When that returns
// false, the panels are off or the panel is no file list, the key moves the command-line cursor
// instead.
void PanelKeyCommands::leftRight(MainLoop& loop, uint32_t code) {
    TPanel& panel = loop.activePanel();
    bool moved = false;
    if (!loop.panelsOff() && isFileList(panel))
        moved =
            code == kbLeft ? PanelCommands::columnLeft(panel) : PanelCommands::columnRight(panel);
    if (moved) {
        panel.redraw = true;
        return;
    }
    if (code == kbLeft)
        loop.commandLine().left();
    else
        loop.commandLine().right();
}

void PanelKeyCommands::directoryKey(MainLoop& loop, uint32_t code) {
    TPanel& panel = loop.activePanel();
    if (!isFileList(panel)) return;
    switch (code) {
    case kbCtrlPgUp:
        PanelCommands::toParent(panel);
        break;
    case kbCtrlPgDn: {
        entry* e = panel.current();
        // With no current entry, or one that is not a directory, Ctrl-PgDn tries to open it as an
        // archive.
        if (e && e->isDirectory())
            PanelCommands::enter(panel);
        else
            ArchiveNavigation::enterArchive(panel);
        break;
    }
    case kbCtrlBackslash:
        if (!ArchiveNavigation::toArchiveRoot(panel)) PanelCommands::toRoot(panel);
        break;
    case kbCtrlShiftQuote:
        PanelCommands::toOtherPanelPath(panel, loop.otherPanel());
        break;
    case kbCtrlMinus:
        backToPrevious(panel);
        break;
    case kbCtrl('g'):
        PanelCommands::toLinkTarget(panel);
        break;
    default:
        break;
    }
    panel.redraw = true;
}

// Returns the result of enterArchive for an entry that is not a directory, so the caller learns
// whether anything was opened. The panel is marked for redrawing here only on the directory path.
bool PanelKeyCommands::enterDirectory(MainLoop& loop) {
    TPanel& panel = loop.activePanel();
    if (!isFileList(panel)) return false;
    entry* e = panel.current();
    if (!e) return false;
    if (!e->isDirectory()) return ArchiveNavigation::enterArchive(panel);
    PanelCommands::enter(panel);
    panel.redraw = true;
    return true;
}

void PanelKeyCommands::nextPanel(MainLoop& loop, uint32_t) {
    // Sides are 0 and 1, so Tab and Shift-Tab both just switch to the other side. A hidden other
    // panel keeps the focus where it is.
    int other = 1 - loop.activeSide();
    if (loop.panel(other).visible) loop.setActiveSide(other);
}

void PanelKeyCommands::tagKey(MainLoop& loop, uint32_t code) {
    TPanel& panel = loop.activePanel();
    if (!isFileList(panel)) return;
    // The Ctrl-Shift grey keys count as shifted even when the modifier state does not say so.
    // Plain Ctrl grey plus or minus with Shift held count as shifted too.
    bool shift = shiftHeld(loop) || code == kbCtrlShiftGreyPlus || code == kbCtrlShiftGreyMinus;
    switch (code) {
    case kbIns:
        PanelCommands::toggleTagAndDown(panel);
        break;
    case kbCtrlGreyPlus:
    case kbCtrlShiftGreyPlus:
        PanelCommands::tagAll(panel, shift);
        break;
    case kbCtrlGreyMinus:
    case kbCtrlShiftGreyMinus:
        PanelCommands::untagAll(panel, shift);
        break;
    case kbGreyStar:
    case MenuCode::kInvertSelection:
        PanelCommands::invertSelection(panel, shift);
        break;
    case kbAltGreyPlus:
    case MenuCode::kRestoreSelection:
        PanelCommands::restoreSelection(panel);
        break;
    default:
        break;
    }
    panel.redraw = true;
}

void PanelKeyCommands::groupKey(MainLoop& loop, uint32_t code) {
    TPanel& panel = loop.activePanel();
    // Tree-style panels ignore group selection.
    if (!isFileList(panel) || panel.style == Settings::kStyleTree) return;
    // Grey plus, Ctrl-T and kSelectGroup select. Every other code bound here unselects.
    bool select = code == kbGreyPlus || code == kbCtrl('t') || code == MenuCode::kSelectGroup;
    if (select)
        PanelCommands::selectGroup(panel);
    else
        PanelCommands::unselectGroup(panel);
    panel.redraw = true;
}

void PanelKeyCommands::quickSearchKey(MainLoop& loop, uint32_t code) {
    TPanel& panel = loop.activePanel();
    if (!isFileList(panel)) return;
    // Alt-Backspace always edits the quick search text. While that text is not empty, Alt-Up and
    // Alt-Down are handed to the quick search. With it empty, they jump to the previous or next
    // tagged entry.
    if (code == kbAltBackspace)
        PanelCommands::quickSearchBackspace(panel);
    else if (!panel.quickSearch.empty())
        PanelCommands::quickSearchKey(panel, code);
    else if (code == kbAltUp)
        PanelCommands::previousTagged(panel);
    else
        PanelCommands::nextTagged(panel);
    panel.redraw = true;
}

void PanelKeyCommands::styleKey(MainLoop& loop, uint32_t code) {
    TPanel& panel = loop.activePanel();
    if (!panel.visible) return;
    // Alt-Shift-Fn gives style index n - 1, so Alt-Shift-F3 sets style 2. The whole screen is
    // redrawn rather than the one panel.
    PanelCommands::setStyle(panel, static_cast<int>(code - kbAltShiftFn(1)));
    loop.setRedraw(MainLoop::kRedrawAll);
}

void PanelKeyCommands::styleMenu(MainLoop& loop, uint32_t code) {
    // The table alternates left and right codes, so i % 2 is the side. For example, kFullRight
    // sits at index 3 and names side 1. A hidden panel is shown once its style is set. A code
    // missing from the table does nothing.
    static const std::pair<uint32_t, int> styles[] = {
        {MenuCode::kBriefLeft, Settings::kStyleBrief},
        {MenuCode::kBriefRight, Settings::kStyleBrief},
        {MenuCode::kFullLeft, Settings::kStyleFull},
        {MenuCode::kFullRight, Settings::kStyleFull},
        {MenuCode::kWideLeft, Settings::kStyleWide},
        {MenuCode::kWideRight, Settings::kStyleWide},
        {MenuCode::kBriefWideLeft, Settings::kStyleBriefWide},
        {MenuCode::kBriefWideRight, Settings::kStyleBriefWide},
        {MenuCode::kUnixLeft, Settings::kStyleUnix},
        {MenuCode::kUnixRight, Settings::kStyleUnix},
    };
    for (size_t i = 0; i < sizeof styles / sizeof styles[0]; ++i) {
        if (styles[i].first != code) continue;
        TPanel& panel = loop.panel(static_cast<int>(i % 2));
        PanelCommands::setStyle(panel, styles[i].second);
        if (!panel.visible) loop.setPanelVisible(panel.side, true);
        loop.setRedraw(MainLoop::kRedrawAll);
        return;
    }
}

// Ctrl-F3 .. Ctrl-F8 become the active panel's sort menu codes.
void PanelKeyCommands::sortKey(MainLoop& loop, uint32_t code) {
    // Example: with the right panel active, Ctrl-F5 becomes kSortRight + 2.
    uint32_t base = loop.activeSide() == 0 ? MenuCode::kSortLeft : MenuCode::kSortRight;
    sortMenu(loop, base + (code - kbCtrlF3));
}

void PanelKeyCommands::sortMenu(MainLoop& loop, uint32_t code) {
    int side = sideOf(code, MenuCode::kSortLeft, MenuCode::kSortRight, 6);
    TPanel& panel = loop.panel(side);
    // Only the panel kind is checked, not visibility, so a hidden file panel can still be
    // re-sorted.
    if (panel.kind != kPanelFiles) return;
    int key = static_cast<int>(code - (side == 0 ? MenuCode::kSortLeft : MenuCode::kSortRight));
    // Offsets 0 to 4 pick a sort key, and offset 5 reverses the current order.
    if (key == 5)
        PanelCommands::reverseSort(panel);
    else
        PanelCommands::sortBy(panel, key);
    panel.redraw = true;
}

void PanelKeyCommands::panelOnOff(MainLoop& loop, uint32_t code) {
    // Ctrl-F1 names the left panel, Ctrl-F2 the right one, and Ctrl-P the inactive one.
    int side = code == kbCtrlF1 ? 0 : code == kbCtrlF2 ? 1 : 1 - loop.activeSide();
    loop.setPanelVisible(side, !loop.panel(side).visible);
}

void PanelKeyCommands::togglePanels(MainLoop& loop, uint32_t) {
    if (!loop.panelsOff()) {
        for (int side = 0; side < 2; ++side)
            s_shownBeforeOff[side] = loop.panel(side).visible;
        for (int side = 0; side < 2; ++side)
            loop.setPanelVisible(side, false);
        return;
    }
    // When neither panel was remembered as on, both come back rather than none.
    if (!s_shownBeforeOff[0] && !s_shownBeforeOff[1])
        s_shownBeforeOff[0] = s_shownBeforeOff[1] = true;
    // The active side stays the same while the panels are off; showing it
    // first keeps it active, so the next command acts where it did before.
    const int active = loop.activeSide();
    for (int side : {active, 1 - active})
        if (s_shownBeforeOff[side]) loop.setPanelVisible(side, true);
}

namespace {

template <class T> void swapSetting(T& left, T& right) {
    std::swap(left, right);
}

// Swaps what a panel shows and how it is sorted, styled and filtered. Fields left out here, among
// them visible, side and window, stay with their screen position. Quick search text is cleared on
// both sides instead of swapped.
void swapContents(TPanel& a, TPanel& b) {
    std::swap(a.path, b.path);
    std::swap(a.previousPath, b.previousPath);
    std::swap(a.lastReadPath, b.lastReadPath);
    std::swap(a.cursorRow, b.cursorRow);
    std::swap(a.top, b.top);
    std::swap(a.entries, b.entries);
    std::swap(a.capacity, b.capacity);
    std::swap(a.count, b.count);
    std::swap(a.taggedCount, b.taggedCount);
    std::swap(a.taggedSize, b.taggedSize);
    std::swap(a.sortOrder, b.sortOrder);
    std::swap(a.kind, b.kind);
    std::swap(a.style, b.style);
    std::swap(a.filter, b.filter);
    std::swap(a.readError, b.readError);
    std::swap(a.fileSystemType, b.fileSystemType);
    std::swap(a.mountPath, b.mountPath);
    std::swap(a.tree, b.tree);
    std::swap(a.archive, b.archive);
    std::swap(a.shownForInfo, b.shownForInfo);
    a.quickSearch = b.quickSearch = Westring();
}

} // namespace

void PanelKeyCommands::swapPanels(MainLoop& loop, uint32_t) {
    TPanel& left = loop.panel(0);
    TPanel& right = loop.panel(1);
    swapContents(left, right);
    // swapContents leaves visible alone, so these are still each screen side's own states.
    // Crossing them below keeps each set of contents shown or hidden as it was.
    bool leftVisible = left.visible, rightVisible = right.visible;
    Settings& s = settings();
    swapSetting(s.LeftSort, s.RightSort);
    swapSetting(s.LeftStyle, s.RightStyle);
    swapSetting(s.LeftFilter, s.RightFilter);
    swapSetting(s.LeftType, s.RightType);
    // The name lists and link caches belong to the directory read: read
    // both again (same paths, so tags and cursor entries stay).
    left.reread = right.reread = true;
    loop.setPanelVisible(0, rightVisible);
    loop.setPanelVisible(1, leftVisible);
    // The active side flips, so the focus follows the contents it was on.
    loop.setActiveSide(1 - loop.activeSide());
    loop.rebuildPanelWindows();
}

void PanelKeyCommands::infoKey(MainLoop& loop, uint32_t code) {
    // Ctrl-L toggles the info view on the inactive panel, while the menu codes name their side
    // directly.
    int side = code == MenuCode::kInfoLeft    ? 0
               : code == MenuCode::kInfoRight ? 1
                                              : 1 - loop.activeSide();
    PanelCommands::toggleInfo(loop.panel(side));
    loop.panel(side).redraw = true;
    loop.setRedraw(MainLoop::kRedrawAll);
}

void PanelKeyCommands::rereadKey(MainLoop& loop, uint32_t code) {
    int side = code == MenuCode::kRereadLeft    ? 0
               : code == MenuCode::kRereadRight ? 1
                                                : loop.activeSide();
    TPanel& panel = loop.panel(side);
    if (panel.kind != kPanelFiles) return;
    PanelCommands::reread(panel);
    panel.redraw = true;
}

void PanelKeyCommands::filterMenu(MainLoop& loop, uint32_t code) {
    // Any code other than kFilterLeft edits the right panel's filter.
    TPanel& panel = loop.panel(code == MenuCode::kFilterLeft ? 0 : 1);
    PanelCommands::editFilter(panel);
    panel.redraw = true;
    loop.setRedraw(MainLoop::kRedrawAll);
}

void PanelKeyCommands::hiddenKey(MainLoop& loop, uint32_t) {
    // toggleHidden receives both panels, and both are then marked for redrawing.
    PanelCommands::toggleHidden(loop.panel(0), loop.panel(1));
    loop.panel(0).redraw = loop.panel(1).redraw = true;
}
