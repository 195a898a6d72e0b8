/*
 * Connects F3 and Shift-F3 to the viewer and installs the InternalFileTools::view hook, so other
 * code reaches viewFile with the process's current directory as the base. Names are made absolute
 * against a base directory before Viewer::view sees them. F3 tries, in order, an archive member
 * copy, the Ctrl-Q handler for directories, an external viewer, and finally the internal viewer
 * over the panel's file list. Most routes into the internal viewer hide the clock first and
 * request a full redraw afterwards.
 */
#include "app/ViewerCommands.h"

#include "app/ArchiveCommandKeys.h"
#include "app/KeyTable.h"
#include "app/MainLoop.h"
#include "app/PathNormaliser.h"
#include "app/WindowTitle.h"
#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/KeyCodes.h"
#include "dialogs/Dialog.h"
#include "dialogs/FieldHistory.h"
#include "foundation/PathName.h"
#include "panels/PanelReader.h"
#include "panels/TPanel.h"
#include "processes/Associations.h"
#include "processes/CommandActions.h"
#include "processes/InternalFileTools.h"
#include "shell/Settings.h"
#include "viewer/PanelFileList.h"
#include "viewer/Viewer.h"

#include <algorithm>

namespace {

Westring absolute(const Westring& file, const Westring& base) {
    // Absolute names pass unchanged. Others are joined to the base: "a.txt" with base "/home/u"
    // gives "/home/u/a.txt". An empty name yields just the base with its separator.
    if (!file.empty() && file[0] == L'/') return file;
    return PathName::withTrailingSeparator(base) + file;
}

bool askName(Westring& name) {
    const int height = 6;
    // Centres the six-row dialog, raises it four rows, and clamps it at row 0 on short screens.
    const int top = std::max(0, (CConsole::current()->rows() - height) / 2 - 4);
    Dialog dialog(-1, top, 76, top + height - 1, colours[ccMessages]);
    dialog.writeText(1, 0, Westring(L"View the file:"));
    dialog.addStringField(1, 1, 1, &name, 72, 512, FieldHistory::kNone);
    dialog.addOkCancel(-1, 3, 1);
    // Only a run result of 13 counts as accepted; every other result is treated as cancel.
    return dialog.run() == 13;
}

void viewPanelFiles(TPanel& panel) {
    PanelFileList list(panel);
    Viewer::viewList(list);
}

} // namespace

void ViewerCommands::install(KeyTable& keys) {
    keys.add(kbF3, viewCurrent);
    keys.add(kbShiftF3, viewNamed);
    // Relative names given to the hook resolve against the process's current directory, not a
    // panel's path.
    InternalFileTools::view = [](const Westring& file) {
        return viewFile(file, PathNormaliser::currentDirectory());
    };
}

int ViewerCommands::viewOnly(const Westring& file) {
    const Westring path = absolute(file, PathNormaliser::currentDirectory());
    WindowTitle::setText(*CConsole::current(), path);
    Viewer::view(path);
    // Always returns 0, whatever the viewer met.
    return 0;
}

int ViewerCommands::viewFile(const Westring& file, const Westring& base) {
    int error = 0;
    // The viewer writes any open failure into error through the pointer; 0 stays when the file
    // opened.
    Viewer::view(absolute(file, base), -1, nullptr, &error);
    return error;
}

bool ViewerCommands::runExternal(const Westring& name, TPanel& panel) {
    Westring command = Associations::viewerFor(name);
    // A per-name association takes precedence over the global setting.
    if (command.empty()) command = settings().Viewer;
    if (command.empty()) return false;
    CommandActions::runTemplate(command, panel);
    return true;
}

// The viewer takes the whole screen: the clock stays off meanwhile, and the
// main loop puts everything back afterwards.
void ViewerCommands::withoutClock(MainLoop& loop, void (*view)(TPanel&), TPanel& panel) {
    loop.clock().hide();
    view(panel);
    loop.setRedraw(MainLoop::kRedrawAll);
}

void ViewerCommands::viewCurrent(MainLoop& loop, uint32_t) {
    TPanel& panel = loop.activePanel();
    const entry* e = panel.current();
    if (panel.kind != kPanelFiles || !panel.visible || !e) return;
    if (panel.inArchive()) {
        const Westring copy = ArchiveCommandKeys::memberCopy(panel);
        // An empty copy means nothing was extracted: nothing is viewed, but the screen is still
        // redrawn.
        if (!copy.empty()) {
            loop.clock().hide();
            Viewer::view(copy);
        }
        loop.setRedraw(MainLoop::kRedrawAll);
        return;
    }
    // On a directory F3 counts its size, as Ctrl-Q does.
    if (e->isDirectory()) {
        // Dispatching through the key table runs whatever handler Ctrl-Q has at that moment.
        loop.keys().dispatch(loop, kbCtrl('q'));
        return;
    }
    // An external viewer returns here without asking for a redraw.
    if (runExternal(Westring(e->name()), panel)) return;
    withoutClock(loop, viewPanelFiles, panel);
}

void ViewerCommands::viewNamed(MainLoop& loop, uint32_t) {
    TPanel& panel = loop.activePanel();
    const entry* e = panel.current();
    // On ".." or with no current entry the field starts empty.
    Westring name = e && !e->isParent() ? Westring(e->name()) : Westring();
    if (!askName(name) || name.empty()) return;
    loop.clock().hide();
    // Relative names resolve against the panel's path, unlike viewOnly, which uses the process's
    // current directory.
    Viewer::view(absolute(name, panel.path));
    // The panel is marked to be read again on the next pass.
    panel.reread = true;
    loop.setRedraw(MainLoop::kRedrawAll);
}
