/*
 * Builds the attribute dialog: a 3-by-4 grid of PermissionBox elements over the caller's
 * PermissionGrid, plus owner and group fields bound to the caller's strings. The element index of
 * each box is kept in m_rowBoxes, and each box gets its row's slice of that array. execute repeats
 * the base dialog's run so F1 can show help, then reduces the exit to OK or Cancel.
 */
#include "fileops/CFileAttributeDialog.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/KeyCodes.h"
#include "dialogs/FieldHistory.h"
#include "dialogs/ShortenPath.h"
#include "fileops/PermissionBox.h"
#include "shell/Help.h"

#include <algorithm>

namespace {

constexpr int kWidth = 45;
constexpr int kHeight = 10;
constexpr unsigned kHelpTopic = 8;
constexpr int kNameLength = 20;

} // namespace

int CFileAttributeDialog::topFor(int height) {
    return std::max(0, (CConsole::current()->rows() - height) / 2 - 4);
}

CFileAttributeDialog::CFileAttributeDialog(const Westring& name, PermissionGrid& grid,
                                           Westring& owner, Westring& group)
    : Dialog(-1, topFor(kHeight), kWidth, topFor(kHeight) + kHeight - 1, colours[ccMessages]) {
    // The title goes on row -1, and the name on row 0 below it.
    writeCentred(-1, Westring(L" File  Attributes "));
    if (!name.empty()) {
        Westring shown = name;
        // The name is shortened to the inside width so it fits on one line.
        shortenPath(shown, insideWidth());
        writeText(0, 0, shown);
    }
    addGrid(grid);
    addStaticText(28, 3, "Owner");
    addStringField(34, 3, 1, &owner, 8, kNameLength, FieldHistory::kNone);
    addStaticText(28, 4, "Group");
    addStringField(34, 4, 1, &group, 8, kNameLength, FieldHistory::kNone);
    static const Button buttons[] = {{13, "OK"}, {27, "Cancel"}, {kbF1, "Help"}, {0, nullptr}};
    addButtons(-1, -1, 1, buttons);
    // Focus starts on the R box of the User row.
    setFocus(m_rowBoxes[0][0]);
}

// Each row is a group of its own: Tab goes to the next row, the arrows
// along the row.
void CFileAttributeDialog::addGrid(PermissionGrid& grid) {
    addStaticText(8, 2, " R   W   X   S");
    static const char* labels[] = {"User", "Group", "Other"};
    for (int row = 0; row < 3; ++row) {
        addStaticText(1, 3 + row, labels[row]);
        // Boxes sit 4 columns apart from x = 8, under the R W X S heading on row 2. Only column 0
        // is added with 1, which starts the row's group.
        for (int column = 0; column < 4; ++column)
            m_rowBoxes[row][column] =
                addElement(new PermissionBox(this, 8 + 4 * column, 3 + row, grid, row, column,
                                             m_rowBoxes[row]),
                           column == 0 ? 1 : 0);
    }
}

int CFileAttributeDialog::execute() {
    for (;;) {
        const int result = run();
        if (result == int(kbF1)) {
            Help::showHelp(kHelpTopic);
            continue;
        }
        // Every exit other than OK, Esc included, is reported as 27.
        return result == 13 ? 13 : 27;
    }
}
