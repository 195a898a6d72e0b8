#pragma once

#include "dialogs/Dialog.h"
#include "foundation/Westring.h"

// The destination dialog of extracting from and compressing into an
// archive: a title ("Extract", "Compress", with " and Move"), the prompt,
// the destination field, OK, Cancel and "F10-Tree" (F10 too), which puts a
// directory chosen in the tree into the field. The field is the caller's
// variable.
class CArchiveDlg : public Dialog {
public:
    static constexpr int kWidth = 76;
    static constexpr int kHeight = 7;

    CArchiveDlg(const Westring& title, const Westring& prompt, Westring* destination);
    // 13 for OK, 27 for Cancel or Esc.
    int execute();

    // "Extract \"name\" to" with the name cut to 50 columns, or "Extract 3
    // files to".
    static Westring prompt(const Westring& verb, const Westring& name, int tagged);

private:
    static int top();

    Westring* m_destination;
    int m_field = 0;
};
