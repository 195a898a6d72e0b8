/*
 * Turns the mouse events that MainLoop::dispatch passes on into panel actions. These are wheel
 * scrolling, cursor moves and tagging on panel entries, function keys from the label row, and
 * menus from the top row. handle tests in a fixed order: wheel, bottom row, panel entry, then top
 * row. Clicks re-enter MainLoop::dispatch with key codes. s_dragTag carries the tag state from a
 * right press to the right drags that follow it.
 */
#include "app/MouseCommands.h"

#include "app/LabelRow.h"
#include "app/MainLoop.h"
#include "console/CConsole.h"
#include "console/Win.h"
#include "panels/ColumnLayout.h"
#include "panels/PanelCommands.h"
#include "panels/PanelGeometry.h"
#include "panels/PanelNavigation.h"
#include "panels/PanelTagging.h"
#include "panels/PanelWindow.h"
#include "panels/TPanel.h"

namespace {

// The tag state a right click gave, which a right drag spreads.
TagMode s_dragTag = TagMode::Tag;

} // namespace

void MouseCommands::handle(MainLoop& loop, const MouseEvent& mouse) {
    int rows = loop.console().rows();
    if (mouse.kind == MouseEvent::Wheel) return onWheel(loop, mouse);
    // The label row acts only on a release, so one click fires its key once.
    if (mouse.row == rows - 1) {
        if (mouse.kind == MouseEvent::LeftRelease || mouse.kind == MouseEvent::RightRelease)
            onLabelRow(loop, mouse);
        return;
    }
    // Only event kinds ordered up to LeftDoubleClick in MouseEvent go on to the panels and the top
    // row.
    if (mouse.kind > MouseEvent::LeftDoubleClick) return;
    if (onPanel(loop, mouse)) return;
    // entryAt rejects row 0, so this runs only for presses on the top row.
    if (mouse.row == 0 && mouse.kind == MouseEvent::LeftPress) onTopRow(loop, mouse);
}

// The modifiers held at the click select the label set. For example, a release in the third tenth
// of the row with Shift held dispatches Shift-F3.
void MouseCommands::onLabelRow(MainLoop& loop, const MouseEvent& mouse) {
    int key = LabelRow::keyAtColumn(mouse.column, loop.console().columns());
    loop.dispatch(LabelRow::keyCode(key, mouse.state));
}

// Each wheel event moves three entries, and only the sign of wheel is used.
void MouseCommands::onWheel(MainLoop& loop, const MouseEvent& mouse) {
    TPanel& panel = loop.activePanel();
    if (!panel.visible) return;
    PanelNavigation::moveCursor(panel, mouse.wheel < 0 ? -3 : 3);
    panel.redraw = true;
}

// left skips the panel's frame column. For example, with panelWidth 40 the right panel starts at x
// = 41, so x = 45 gives inner 4 and y = 3 gives top + 2. In layouts with several columns of
// entries, the column chosen is the last one whose x is at most inner, and height is added once
// per column, so column 1 with height 20 gives top + 22. The result is -1 off the list, past
// count, or for a hidden, windowless or non-file panel.
int MouseCommands::entryAt(MainLoop& loop, int side, int x, int y) {
    TPanel& panel = loop.panel(side);
    if (!panel.visible || !panel.window || panel.kind != kPanelFiles) return -1;
    int height = PanelGeometry::listHeight();
    int left = side * PanelGeometry::panelWidth() + 1;
    int inner = x - left;
    if (y < 1 || y > height || inner < 0 || inner >= PanelGeometry::innerWidth()) return -1;
    int index = panel.top + (y - 1);
    if (ColumnLayout::columnsOfEntries(panel.style)) {
        const ColumnLayout& layout = PanelWindow::layout();
        int column = 0;
        for (int c = 1; c < layout.count(panel.style); ++c)
            if (inner >= layout.column(panel.style, c).x) column = c;
        index += column * height;
    }
    return index < panel.count ? index : -1;
}

bool MouseCommands::onPanel(MainLoop& loop, const MouseEvent& mouse) {
    int side = mouse.column < PanelGeometry::panelWidth() ? 0 : 1;
    int index = entryAt(loop, side, mouse.column, mouse.row);
    if (index < 0) return false;
    // Switching sides first clears the other panel's quick search and redraws both panels.
    loop.setActiveSide(side);
    TPanel& panel = loop.panel(side);
    PanelNavigation::moveTo(panel, index);
    panel.redraw = true;
    switch (mouse.kind) {
    case MouseEvent::LeftDoubleClick:
        // The cursor is already on the entry, so Enter's handler acts on it through a nested
        // dispatch.
        loop.dispatch(kbEnter);
        break;
    case MouseEvent::RightPress:
        // The entry is toggled and its new state is kept, so a drag spreads that state. A right
        // press on an untagged entry tags it, and each entry dragged over is then tagged.
        PanelTagging::tag(panel, index, TagMode::Toggle);
        s_dragTag = panel.entries[index]->tagged ? TagMode::Tag : TagMode::Untag;
        break;
    case MouseEvent::RightDrag:
        PanelTagging::tag(panel, index, s_dragTag);
        break;
    default:
        break;
    }
    return true;
}

void MouseCommands::onTopRow(MainLoop& loop, const MouseEvent& mouse) {
    // pulled is passed as true. A code of 0 means the menu closed without a choice.
    uint32_t code = loop.runMenu(MenuModel::menuAtColumn(mouse.column), false, true);
    if (code) loop.dispatch(code);
}
