#include "app/TreeCommands.h"

#include "app/KeyTable.h"
#include "app/MainLoop.h"
#include "app/MenuCodes.h"
#include "app/MountCommands.h"
#include "console/KeyCodes.h"
#include "panels/CTreeDlg.h"
#include "panels/DirectorySize.h"
#include "panels/PanelCommands.h"
#include "panels/PanelNavigation.h"
#include "panels/TPanel.h"
#include "panels/TreePanel.h"
#include "shell/Settings.h"

#include <unordered_map>

namespace {

// The handlers the wrapped keys had before this module was installed.
std::unordered_map<uint32_t, KeyTable::Handler> s_previous;

const uint32_t kWrappedKeys[] = {kbGreyPlus,
                                 kbGreyMinus,
                                 kbCtrlGreyPlus,
                                 kbCtrlShiftGreyPlus,
                                 kbCtrlGreyMinus,
                                 kbCtrlShiftGreyMinus,
                                 kbAltUp,
                                 kbAltDown,
                                 kbCtrl('r'),
                                 kbEnter,
                                 kbCtrlPgDn,
                                 kbF5,
                                 kbShiftF5,
                                 kbF6,
                                 kbShiftF6,
                                 kbF7,
                                 kbF8};

} // namespace

void TreeCommands::install(KeyTable& keys) {
    for (uint32_t code : kWrappedKeys) {
        s_previous[code] = keys.find(code);
        keys.add(code, treeKey);
    }
    keys.add(kbAltF10, treeDialog);
    keys.add(kbCtrl('q'), directorySize);
    keys.add(MenuCode::kTreeLeft, treeStyle);
    keys.add(MenuCode::kTreeRight, treeStyle);
    MountCommands::install(keys);
}

void TreeCommands::callPrevious(MainLoop& loop, uint32_t code) {
    auto found = s_previous.find(code);
    if (found != s_previous.end() && found->second) found->second(loop, code);
}

// Alt-F10: the chosen directory goes to the active panel (a tree panel
// moves its cursor there, and its file list follows).
void TreeCommands::treeDialog(MainLoop& loop, uint32_t) {
    TPanel& panel = loop.activePanel();
    if (!panel.visible) return;
    Westring start = panel.inArchive() ? Westring(L"/") : panel.path;
    Westring chosen = CTreeDlg::choose(start);
    if (!chosen.empty()) {
        panel.kind = kPanelFiles;
        PanelNavigation::changeDirectory(panel, chosen);
        TPanel* other = panel.other;
        if (TreePanel::isTree(panel) && other && other->visible && other->kind == kPanelFiles)
            PanelNavigation::changeDirectory(*other, panel.path);
    }
    loop.panel(0).redraw = loop.panel(1).redraw = true;
    loop.setRedraw(MainLoop::kRedrawAll);
}

void TreeCommands::directorySize(MainLoop& loop, uint32_t) {
    DirectorySize::run(loop.activePanel());
    loop.setRedraw(MainLoop::kRedrawAll);
}

void TreeCommands::treeStyle(MainLoop& loop, uint32_t code) {
    int side = code == MenuCode::kTreeLeft ? 0 : 1;
    TPanel& panel = loop.panel(side);
    PanelCommands::setStyle(panel, Settings::kStyleTree);
    if (!panel.visible) loop.setPanelVisible(side, true);
    loop.setRedraw(MainLoop::kRedrawAll);
}

void TreeCommands::treeKey(MainLoop& loop, uint32_t code) {
    if (!loop.panelsOff() && TreePanel::isTree(loop.activePanel()) && handleInTree(loop, code)) {
        loop.activePanel().redraw = true;
        return;
    }
    callPrevious(loop, code);
}

// False for the keys a tree panel leaves to their usual handlers.
bool TreeCommands::handleInTree(MainLoop& loop, uint32_t code) {
    TPanel& panel = loop.activePanel();
    switch (code) {
    case kbGreyPlus:
        TreePanel::expand(panel, false);
        return true;
    case kbGreyMinus:
        TreePanel::collapse(panel, false);
        return true;
    case kbCtrlGreyPlus:
    case kbCtrlShiftGreyPlus:
        TreePanel::expand(panel, true);
        return true;
    case kbCtrlGreyMinus:
    case kbCtrlShiftGreyMinus:
        TreePanel::collapse(panel, true);
        return true;
    case kbAltUp:
        TreePanel::sameDepth(panel, -1);
        return true;
    case kbAltDown:
        TreePanel::sameDepth(panel, 1);
        return true;
    case kbCtrl('r'):
        TreePanel::rescan(panel);
        return true;
    case kbCtrlPgDn:
    case kbF5:
    case kbShiftF5:
    case kbF6:
    case kbShiftF6:
    case kbF7:
    case kbF8:
        // The rows are no entries of one directory: the file commands
        // would take each node's name for a file in the node itself.
        return true;
    case kbEnter:
        // With an empty command line Enter goes over to the file list that
        // shows the directory under the cursor.
        if (!loop.commandLine().text().empty()) return false;
        if (panel.other && panel.other->visible) loop.setActiveSide(1 - loop.activeSide());
        return true;
    default:
        return false; // the cursor keys move as in any panel, and the tree follows
    }
}
