#pragma once

#include "dialogs/Dialog.h"
#include "fileops/PermissionGrid.h"
#include "foundation/Westring.h"

// " File  Attributes ": the permission grid, owner and group. Edits the
// caller's grid and names in place. F1 shows help and the dialog goes on.
class CFileAttributeDialog : public Dialog {
public:
    // `name` is shown for one file; empty for tagged files.
    CFileAttributeDialog(const Westring& name, PermissionGrid& grid, Westring& owner,
                         Westring& group);

    // 13 or 27.
    int execute();

private:
    static int topFor(int height);
    void addGrid(PermissionGrid& grid);

    int m_rowBoxes[3][4] = {};
};
