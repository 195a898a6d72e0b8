#pragma once

#include "dialogs/Dialog.h"
#include "foundation/Westring.h"

// " Compress Files ": the name of the new archive and its type, one of the
// ten archive types. Both are the caller's variables.
class CCompressFilesDlg : public Dialog {
public:
    static constexpr int kWidth = 60;
    static constexpr int kHeight = 11;
    static constexpr int kMaxName = 512;

    CCompressFilesDlg(Westring* name, int* type);
    // 13 for OK, 27 for Cancel or Esc.
    int execute() { return run() == 13 ? 13 : 27; }

private:
    static int top();
};
