#pragma once

#include "console/KeyCodes.h"
#include "dialogs/Dialog.h"
#include "panels/CMountPointList.h"
#include "panels/CMountPointListBox.h"

class TPanel;

// The " Mount Points " dialog: device, mount point and file system of each
// mounted file system; Enter sends the panel there, Alt-E ejects, Ctrl-R
// reads the table again, and a change of the table refreshes the list
// within a second. Application thread.
class CMountPointDlg : public Dialog {
public:
    // Exit codes besides Enter and Esc.
    static constexpr uint32_t kReread = kbCtrl('r');
    static constexpr uint32_t kEject = kbAlt('e');

    CMountPointDlg(const CMountPointList& list, int* selected);

    static CMountPointListBox::Columns columnsFor(const CMountPointList& list);

    // Runs the dialog for the panel; true when the panel changed to the
    // chosen mount point. `all` shows tmpfs and pseudo file systems too.
    static bool choose(TPanel& panel, bool all);
    // The same with the table read from `table` (tests).
    static bool choose(TPanel& panel, bool all, const char* table);

private:
    int waitForKey(CMountPointList& list);
};
