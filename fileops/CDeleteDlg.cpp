/*
 * Builds the delete confirmation in error colours. It is sized to the wider of its two lines and
 * has an optional read-only radio group bound to the caller's policy. Focus starts on the first of
 * OK and Cancel.
 */
#include "fileops/CDeleteDlg.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"

#include <algorithm>

int CDeleteDlg::widthFor(const Westring& line0, const Westring& line1, bool withGroup) {
    int width = std::max(line0.length(), line1.length());
    if (withGroup) width = std::max(width, 43); // the group ends at column 43
    // Rounds the width up to even and adds 4. Lines of 37 and 20 characters with the group give
    // max(37, 43) = 43, rounded to 44, plus 4 = 48.
    return (width + 1) / 2 * 2 + 4;
}

int CDeleteDlg::topFor(int height) {
    return std::max(0, (CConsole::current()->rows() - height) / 2 - 4);
}

CDeleteDlg::CDeleteDlg(const Westring& line0, const Westring& line1, int* readOnlyPolicy)
    : Dialog(-1, topFor(heightFor(readOnlyPolicy)), widthFor(line0, line1, readOnlyPolicy),
             topFor(heightFor(readOnlyPolicy)) + heightFor(readOnlyPolicy) - 1, colours[ccErrors]) {
    writeCentred(0, line0);
    writeCentred(1, line1);
    if (readOnlyPolicy) {
        addStaticText(1, 3, "Delete Read Only: ");
        addRadioButton(19, 3, 1, readOnlyPolicy, 0, "As_k");
        addRadioButton(27, 3, 0, readOnlyPolicy, 1, "_All");
        addRadioButton(35, 3, 0, readOnlyPolicy, 2, "Non_e");
    }
    const int first = addOkCancel(-1, -1, 1);
    setFocus(first);
}
