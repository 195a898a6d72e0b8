#pragma once

#include "dialogs/Dialog.h"
#include "foundation/Westring.h"

// The confirmation of the delete command: two lines of text, OK and Cancel,
// and optionally the read-only group (Ask, All, None) editing the caller's
// policy in place.
class CDeleteDlg : public Dialog {
public:
    CDeleteDlg(const Westring& line0, const Westring& line1, int* readOnlyPolicy);

private:
    static int widthFor(const Westring& line0, const Westring& line1, bool withGroup);
    static int heightFor(bool withGroup) { return withGroup ? 8 : 6; }
    static int topFor(int height);
};
