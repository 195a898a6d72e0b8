#pragma once

#include "dialogs/Dialog.h"
#include "foundation/Westring.h"

// The dialog of the copy and move commands: the prompt, the destination
// field, OK, Cancel, "F10-Tree" and "Dir Hist", and for tagged entries and directories the
// overwrite group (Ask, Always, Never, If Older). The field and the policy
// are the caller's variables, edited in place.
class CCopyDlg : public Dialog {
public:
    static constexpr int kWidth = 76;
    static constexpr int kFieldWidth = 72;
    static constexpr int kMaxLength = 512;
    // Input-field history list of destination paths (shared with the link
    // command).
    static constexpr int kHistoryList = 10;
    static constexpr uint32_t kDirectoryHistoryCode = 0x100;

    CCopyDlg(const Westring& prompt, Westring* destination, int* policy, bool withOverwrite);

    // Runs until OK or Cancel; "F10-Tree" and "Dir Hist" put the chosen
    // directory into the field and carry on. 13 for OK, 27 for Cancel or Esc.
    int execute();

    // The prompt of a single entry ("Copy" or "Move/Rename" and the quoted
    // name) or of tagged entries ("Copy 3 files to").
    static Westring singlePrompt(bool move, const Westring& name);
    static Westring taggedPrompt(bool move, int count);

private:
    static int topFor(int height);

    Westring* m_destination;
    int m_field = -1;
};
