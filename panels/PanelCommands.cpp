/*
 * Maps each panel command onto the panel helper modules: navigation, tagging, quick search,
 * dialogs and reading. Most functions only forward their call. The others update the panel's
 * settings, re-read its directory or resolve a link before moving. Their bool or error results are
 * passed back to the main loop unchanged.
 */
#include "panels/PanelCommands.h"

#include "panels/EntrySort.h"
#include "panels/PanelDialogs.h"
#include "panels/PanelGeometry.h"
#include "panels/PanelNavigation.h"
#include "panels/PanelReader.h"
#include "panels/PanelSorting.h"
#include "panels/PanelTagging.h"
#include "panels/PanelWindow.h"
#include "panels/QuickSearch.h"
#include "panels/TPanel.h"
#include "shell/Settings.h"

#include <cerrno>

bool PanelCommands::cursorUp(TPanel& panel) {
    return PanelNavigation::up(panel);
}
bool PanelCommands::cursorDown(TPanel& panel) {
    return PanelNavigation::down(panel);
}
bool PanelCommands::pageUp(TPanel& panel) {
    return PanelNavigation::pageUp(panel);
}
bool PanelCommands::pageDown(TPanel& panel) {
    return PanelNavigation::pageDown(panel);
}
bool PanelCommands::cursorHome(TPanel& panel) {
    return PanelNavigation::home(panel);
}
bool PanelCommands::cursorEnd(TPanel& panel) {
    return PanelNavigation::end(panel);
}
bool PanelCommands::columnLeft(TPanel& panel) {
    return PanelNavigation::left(panel);
}
bool PanelCommands::columnRight(TPanel& panel) {
    return PanelNavigation::right(panel);
}

// Always returns true, even when the cursor is already on the last entry and cannot move down.
bool PanelCommands::toggleTagAndDown(TPanel& panel) {
    PanelTagging::tag(panel, panel.currentIndex(), TagMode::Toggle);
    PanelNavigation::down(panel);
    panel.redraw = true;
    return true;
}

// Scans backwards from the entry just above the cursor; false when no tagged entry lies above it.
bool PanelCommands::previousTagged(TPanel& panel) {
    for (int i = panel.currentIndex() - 1; i >= 0; --i)
        if (panel.entries[i]->tagged) return PanelNavigation::moveTo(panel, i);
    return false;
}

// Scans forwards from the entry just below the cursor; false when no tagged entry lies below it.
bool PanelCommands::nextTagged(TPanel& panel) {
    for (int i = panel.currentIndex() + 1; i < panel.count; ++i)
        if (panel.entries[i]->tagged) return PanelNavigation::moveTo(panel, i);
    return false;
}

void PanelCommands::selectGroup(TPanel& panel) {
    PanelDialogs::selectGroup(panel, 1);
}
void PanelCommands::unselectGroup(TPanel& panel) {
    PanelDialogs::selectGroup(panel, -1);
}
void PanelCommands::tagAll(TPanel& panel, bool shift) {
    PanelTagging::selectAll(panel, 1, shift);
}
void PanelCommands::untagAll(TPanel& panel, bool shift) {
    PanelTagging::selectAll(panel, -1, shift);
}
void PanelCommands::invertSelection(TPanel& panel, bool shift) {
    PanelTagging::invert(panel, shift);
}
void PanelCommands::restoreSelection(TPanel& panel) {
    PanelTagging::restore(panel);
}

bool PanelCommands::quickSearchCharacter(TPanel& panel, wchar_t c) {
    return QuickSearch::addCharacter(panel, c);
}
bool PanelCommands::quickSearchKey(TPanel& panel, uint32_t key) {
    // Any key the quick search does not take ends the search, and the key is handed back to the
    // caller.
    if (QuickSearch::handleKey(panel, key)) return true;
    QuickSearch::end(panel);
    return false;
}
bool PanelCommands::quickSearchBackspace(TPanel& panel) {
    return QuickSearch::removeCharacter(panel);
}

void PanelCommands::setStyle(TPanel& panel, int style) {
    // Styles outside kStyleBrief..kStyleTree are ignored, and nothing changes.
    if (style < Settings::kStyleBrief || style > Settings::kStyleTree) return;
    bool wasTree = panel.style == Settings::kStyleTree;
    panel.style = style;
    (panel.side == 0 ? settings().LeftStyle : settings().RightStyle) = style;
    panel.kind = kPanelFiles;
    int index = panel.currentIndex();
    // A switch into or out of the tree style lists other entries, so the panel is read again.
    // Between the other styles the cursor stays on the same index and is placed with the new page
    // size. For example, Brief's page is three times the list height.
    if (wasTree || style == Settings::kStyleTree) {
        PanelReader::read(panel);
    } else {
        panel.placeCursor(index, PanelGeometry::pageSize(style));
    }
    panel.redraw = true;
}

void PanelCommands::sortBy(TPanel& panel, int key) {
    PanelSorting::setKey(panel, key);
}
void PanelCommands::reverseSort(TPanel& panel) {
    PanelSorting::reverse(panel);
}
void PanelCommands::editFilter(TPanel& panel) {
    PanelDialogs::editFilter(panel);
}

void PanelCommands::reread(TPanel& panel) {
    // With lastReadPath equal to path, PanelReader treats the read as a re-read of the same
    // directory.
    panel.lastReadPath = panel.path; // a re-read keeps tags and cursor entry
    PanelReader::read(panel);
}

void PanelCommands::toggleHidden(TPanel& left, TPanel& right) {
    settings().Hidden = !settings().Hidden;
    reread(left);
    reread(right);
}

int PanelCommands::enter(TPanel& panel) {
    return PanelNavigation::enterCurrent(panel);
}
int PanelCommands::toParent(TPanel& panel) {
    return PanelNavigation::toParent(panel);
}
int PanelCommands::toRoot(TPanel& panel) {
    return PanelNavigation::changeDirectory(panel, L"/");
}
int PanelCommands::toOtherPanelPath(TPanel& panel, const TPanel& other) {
    return PanelNavigation::changeDirectory(panel, other.path);
}
int PanelCommands::toPrevious(TPanel& panel) {
    return PanelNavigation::toPrevious(panel);
}

int PanelCommands::toLinkTarget(TPanel& panel) {
    entry* e = panel.current();
    if (!e || !e->isLink()) return 0;
    // Builds the link's full path for the linkTargets lookup. At the root no extra '/' is added,
    // giving "/name".
    Westring full = panel.path;
    if (!panel.isRoot()) full += L'/';
    full += e->name();
    Westring target = panel.linkTargets.lookup(full);
    // An empty target means the link is not in the table, and ENOENT is returned.
    if (target.empty()) return ENOENT;
    // A relative target is resolved against the panel's directory. For example, in /usr/bin the
    // target "../lib/x" becomes /usr/lib/x.
    Westring resolved = PanelNavigation::normalise(panel.path, target);
    if (e->isDirectory()) return PanelNavigation::changeDirectory(panel, resolved);
    // A link to a file opens the file's parent directory and then moves the cursor onto the file's
    // name, if the name is listed there.
    int error = PanelNavigation::changeDirectory(panel, PanelReader::parentOf(resolved));
    if (error) return error;
    int slash = resolved.findLast(L'/');
    int index = panel.indexOf(resolved.substr(slash + 1).c_str());
    if (index >= 0) PanelNavigation::moveTo(panel, index);
    return 0;
}

void PanelCommands::toggleInfo(TPanel& panel) {
    bool wasHidden = !panel.visible;
    PanelNavigation::toggleInfo(panel);
    // The window follows visibility: it opens when toggleInfo made a hidden panel visible and
    // closes when toggleInfo hid it. A file panel that has a pending re-read is read now.
    if (wasHidden && panel.visible) PanelWindow::open(panel);
    if (!panel.visible) PanelWindow::close(panel);
    if (panel.kind == kPanelFiles && panel.reread && panel.visible) PanelReader::read(panel);
}
