/*
 * Lays out the Compress Files dialog: a name field and one radio button per archive type, both
 * writing into the caller's variables.
 */
#include "archives/CCompressFilesDlg.h"

#include "archives/ArchiveType.h"
#include "console/CConsole.h"
#include "console/ColourClasses.h"

#include <algorithm>

int CCompressFilesDlg::top() {
    // Centred vertically, then raised two rows, never above row 0.
    return std::max(0, (CConsole::current()->rows() - kHeight) / 2 - 2);
}

CCompressFilesDlg::CCompressFilesDlg(Westring* name, int* type)
    : Dialog(-1, top(), kWidth, top() + kHeight - 1, colours[ccMessages]) {
    Westring title(L" Compress Files ");
    writeText((kWidth - title.length()) / 2 - 1, -1, title);
    addStaticText(1, 0, "Archive Name:");
    addStringField(1, 1, 1, name, kWidth - 4, kMaxName, 13);
    static const char* const kLabels[kArchiveTypeCount] = {
        "_ZIP", "_RAR", "_LHARC", "AR_J", "_ACE", "_HA", "_GZIP", "_TAR", "_7ZIP", "_BZIP2"};
    for (int i = 0; i < kArchiveTypeCount; ++i)
        addRadioButton(i < 5 ? 3 : 30, 3 + i % 5, i == 0 ? 2 : 0, type, i, kLabels[i]);
    static const Button buttons[] = {{13, "_OK"}, {27, "Cancel"}, {0, nullptr}};
    addButtons(-1, -1, 3, buttons);
}
