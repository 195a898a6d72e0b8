/*
 * Builds desktop launchers from the active panel. make takes the current entry or every tagged
 * one, asks through a dialog, and passes each full path and title to DesktopEntry::write in the
 * directory that desktopDirectory derives from HOME. Both dialogs bind their check box to the
 * static s_terminal, so the last answer is preselected the next time.
 */
#include "processes/DesktopObjects.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "dialogs/Dialog.h"
#include "dialogs/FieldHistory.h"
#include "dialogs/ShortenPath.h"
#include "foundation/PathName.h"
#include "panels/TPanel.h"
#include "processes/CommandMacros.h"
#include "processes/DesktopEntry.h"
#include "shell/EnvironmentTable.h"

#include <algorithm>
#include <string>

// Nonzero means the launchers run in a terminal; askOne and askMany both read and set it.
uint8_t DesktopObjects::s_terminal = 0;

namespace {

constexpr int kTitleLength = 250;
constexpr int kFieldColumn = 8;
constexpr int kFieldWidth = 33;

Westring fullPath(const TPanel& panel, const entry& e) {
    return PathName::withTrailingSeparator(panel.path) + e.name();
}

// Null (an empty panel) and the parent entry get no launcher.
bool isLaunchable(const entry* e) {
    return e && !e->isParent();
}

} // namespace

Westring DesktopObjects::desktopDirectory() {
    const char* home = sessionEnvironment().lookup("HOME");
    // With HOME "/home/u" this gives "/home/u/Desktop"; without HOME the root is used instead.
    return PathName::withTrailingSeparator(Westring::fromUtf8(home ? home : "/")) + L"Desktop";
}

bool DesktopObjects::askOne(const Westring& name, bool executable, Westring& title) {
    CConsole& console = *CConsole::current();
    Westring shown = name;
    shortenPath(shown, console.columns() - 10);
    // Wide enough for the title field (column 8, 33 cells) inside the frame.
    const int width = std::max(kFieldColumn + kFieldWidth + 3, (shown.length() + 1) / 2 * 2 + 4);
    Dialog box(-1, -2, width, executable ? 10 : 8, colours[ccMessages]);
    box.writeCentred(0, Westring(L"Make an object for"));
    box.writeCentred(1, shown);
    box.writeText(1, 3, Westring(L"Title:"));
    box.addStringField(kFieldColumn, 3, 1, &title, kFieldWidth, kTitleLength, FieldHistory::kNone);
    // The check box is offered only for files that run themselves, and the dialog is two rows
    // taller then.
    if (executable) box.addCheckBox(kFieldColumn, 5, 1, &s_terminal, "Terminal session", true);
    return box.run() == 13;
}

bool DesktopObjects::askMany(int count) {
    Dialog box(-1, -2, 44, 8, colours[ccMessages]);
    const std::string heading = "Make " + std::to_string(count) + " objects";
    box.writeCentred(0, Westring::fromLatin1(heading.c_str()));
    box.addCheckBox(8, 2, 1, &s_terminal, "Terminal session", true);
    return box.run() == 13;
}

bool DesktopObjects::make(TPanel& active) {
    const Westring desktop = desktopDirectory();
    if (active.taggedCount == 0) {
        const entry* e = active.current();
        if (!isLaunchable(e)) return false;
        const Westring path = fullPath(active, *e);
        // The proposed title is the name without its extension, which the user may edit.
        Westring title = CommandMacros::withoutExtension(e->name());
        if (!askOne(e->name(), DesktopEntry::runsItself(path), title)) return false;
        DesktopEntry::write(desktop, title, path, s_terminal != 0);
        return true;
    }
    if (!askMany(active.taggedCount)) return false;
    // Entries are written in panel order and each is untagged after its write; recountTags then
    // brings the panel's tag count in line.
    for (int k = 0; k < active.count; ++k) {
        entry* e = active.entries[k];
        if (!e->tagged) continue;
        DesktopEntry::write(desktop, CommandMacros::withoutExtension(e->name()),
                            fullPath(active, *e), s_terminal != 0);
        e->tagged = 0;
    }
    active.recountTags();
    active.redraw = true;
    return true;
}
