/*
 * Shows the mount table in a dialog and acts on the key that closed it. Each pass of choose reads
 * a fresh list, sizes the columns to its longest fields and builds a new dialog over it. It then
 * runs that dialog with a one-second timeout, so a changed table can end the pass. The selected
 * index lives in choose and is handed to each dialog by pointer. It is clamped to the new count,
 * so the cursor keeps roughly its place after a reread or an eject.
 */
#include "panels/CMountPointDlg.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/KeyCodes.h"
#include "panels/MountEject.h"
#include "panels/PanelNavigation.h"
#include "panels/TPanel.h"

#include <algorithm>

namespace {

// The timeout handed to run; a result of 0 means it ran out, and waitForKey then asks whether the
// table changed.
constexpr int kTimeoutMs = 1000;

// Four cells beyond the list's own width, never more than the console has.
int dialogWidth(const CMountPointListBox::Columns& columns) {
    int width = CMountPointListBox::widthFor(columns) + 4;
    return std::min(width, CConsole::current()->columns());
}

// One row per mount plus four, capped at five rows less than the screen: 3 mounts on a 25-row
// console give min(7, 20) = 7.
int dialogHeight(const CMountPointList& list) {
    return std::min(int(list.count()) + 4, CConsole::current()->rows() - 5);
}

} // namespace

// The widths start at 10, 20 and 11 and grow to the longest field. The mount point column then
// takes what is left. Example: on 80 columns with device 12 and type 11 there are 80-4-12-11-3 =
// 50 cells for it, and never fewer than 10.
CMountPointListBox::Columns CMountPointDlg::columnsFor(const CMountPointList& list) {
    CMountPointListBox::Columns columns{10, 20, 11};
    for (int i = 0; i < int(list.count()); ++i) {
        const TMountPoint* mount = list.peek(i);
        columns.device = std::max(columns.device, mount->device.length());
        columns.mountPoint = std::max(columns.mountPoint, mount->mountPoint.length());
        columns.type = std::max(columns.type, mount->type.length());
    }
    // On a narrow screen the mount points give way (they are cut).
    int room = CConsole::current()->columns() - 4 - columns.device - columns.type - 3;
    columns.mountPoint = std::max(10, std::min(columns.mountPoint, room));
    return columns;
}

// columnsFor runs twice, once for the base size and once here; both read the same list, so they
// agree.
CMountPointDlg::CMountPointDlg(const CMountPointList& list, int* selected)
    : Dialog(-1, -2, dialogWidth(columnsFor(list)), dialogHeight(list), colours[ccMessages]) {
    CMountPointListBox::Columns columns = columnsFor(list);
    writeCentred(-1, Westring(L" Mount Points "));
    writeText(1, 0, Westring(L"Device"));
    // Header offsets follow widthFor's separators: two cells after the device column, one after
    // the mount point column.
    writeText(1 + columns.device + 2, 0, Westring(L"Mount Point"));
    writeText(1 + columns.device + 2 + columns.mountPoint + 1, 0, Westring(L"File System"));
    writeCentred(insideHeight(), Westring(L" Alt-E=Eject "));
    // The list takes every inside row but the last, and at least one.
    int rows = std::max(1, insideHeight() - 1);
    // 13 is the close code choose treats as a pick.
    addElement(new CMountPointListBox(this, 1, 1, rows, &list, columns, selected, 13), 1);
    for (uint32_t code : {kReread, kEject})
        addExitKey(code);
}

bool CMountPointDlg::choose(TPanel& panel, bool all) {
    return choose(panel, all, CMountPointList::kDefaultTable);
}

// Runs the dialog until a key ends it, or returns 0 when the table
// changed meanwhile.
int CMountPointDlg::waitForKey(CMountPointList& list) {
    for (;;) {
        int result = run(kTimeoutMs);
        if (result != 0) return result;
        if (list.changed()) return 0;
    }
}

bool CMountPointDlg::choose(TPanel& panel, bool all, const char* table) {
    int selected = 0;
    for (;;) {
        CMountPointList list;
        // An unreadable or empty table ends the loop without showing a dialog. That also makes
        // count() - 1 below non-negative.
        if (!list.read(all, table) || list.count() == 0) return false;
        selected = std::min(selected, int(list.count()) - 1);
        CMountPointDlg dialog(list, &selected);
        int result = dialog.waitForKey(list);
        // Only a successful eject reads the list again; otherwise the
        // dialog stays as it was.
        while (result == int(kEject) &&
               MountEject::run(list.peek(selected)->mountPoint) != MountEject::kEjected)
            result = dialog.waitForKey(list);
        // Timeout with a changed table, Ctrl-R and a successful eject all start a new pass with a
        // freshly read list.
        if (result == 0 || result == int(kReread) || result == int(kEject)) continue;
        if (result != 13) return false;
        Westring target = list.peek(selected)->mountPoint;
        // The panel is switched to a file panel before the directory change; the result is true
        // only when changeDirectory returns 0.
        panel.kind = kPanelFiles;
        return PanelNavigation::changeDirectory(panel, target) == 0;
    }
}
