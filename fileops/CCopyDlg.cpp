/*
 * Builds and runs the destination dialog of the copy and move commands. The constructor lays out
 * the prompt, the destination field bound to the caller's string, the optional overwrite radio
 * group bound to the caller's policy, and the buttons. execute loops over the base dialog's run,
 * so the tree and history choices refill the field without closing the dialog. The two static
 * helpers build the prompt text that callers pass to the constructor.
 */
#include "fileops/CCopyDlg.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/KeyCodes.h"
#include "panels/CTreeDlg.h"
#include "shell/DirectoryHistoryWindow.h"
#include "shell/History.h"

#include <algorithm>
#include <cstdio>

namespace {

// The overwrite group on row 4 costs two extra rows.
int heightFor(bool withOverwrite) {
    return withOverwrite ? 9 : 7;
}

} // namespace

int CCopyDlg::topFor(int height) {
    // Centres the dialog vertically, lifts it four rows and clamps the result at 0. On 25 rows, a
    // 9-row dialog gets (25-9)/2-4 = 4.
    return std::max(0, (CConsole::current()->rows() - height) / 2 - 4);
}

// Top and bottom come from the same height, bottom = top + height - 1. A 9-row dialog on 25 rows
// spans rows 4 to 12.
CCopyDlg::CCopyDlg(const Westring& prompt, Westring* destination, int* policy, bool withOverwrite)
    : Dialog(-1, topFor(heightFor(withOverwrite)), kWidth,
             topFor(heightFor(withOverwrite)) + heightFor(withOverwrite) - 1, colours[ccMessages]),
      m_destination(destination) {
    writeText(1, 0, prompt);
    m_field = addStringField(1, 2, 1, destination, kFieldWidth, kMaxLength, kHistoryList);
    if (withOverwrite) {
        addStaticText(1, 4, "Overwrite");
        addRadioButton(11, 4, 1, policy, 0, "As_k");
        addRadioButton(22, 4, 0, policy, 1, "_Always");
        addRadioButton(33, 4, 0, policy, 2, "N_ever");
        addRadioButton(44, 4, 0, policy, 3, "If O_lder");
    }
    static const Button buttons[] = {{13, "_OK"},
                                     {27, "Cancel"},
                                     {kbF10, "F10-_Tree"},
                                     {kDirectoryHistoryCode, "Dir _Hist"},
                                     {0, nullptr}};
    addButtons(-1, -1, 1, buttons);
    addExitKey(kbAltBackslash);
    addExitKey(kbF10);
}

int CCopyDlg::execute() {
    for (;;) {
        const int result = run();
        if (result == 13 || result == 27) return result;
        const bool history = result == int(kDirectoryHistoryCode) || result == int(kbAltBackslash);
        if (history || result == int(kbF10)) {
            const Westring chosen = history ? DirectoryHistoryWindow::run(History::current())
                                            : CTreeDlg::choose(*m_destination);
            // An empty choice, as from a cancelled pick, leaves the field unchanged, but focus
            // still returns to it.
            if (!chosen.empty()) {
                *m_destination = chosen;
                draw(m_field);
            }
            setFocus(m_field);
            continue;
        }
        // Every other exit code counts as Cancel.
        return 27;
    }
}

Westring CCopyDlg::singlePrompt(bool move, const Westring& name) {
    Westring shown = name;
    // A name of 60 characters keeps its first 54 characters, and code 16 is put in the 55th place.
    if (shown.length() > 55) {
        shown.truncate(55);
        shown[54] = 16; // the cut mark
    }
    Westring text(move ? L"Move/Rename" : L"Copy");
    text += L" \"";
    text += shown;
    text += L"\" to";
    return text;
}

Westring CCopyDlg::taggedPrompt(bool move, int count) {
    char text[64];
    std::snprintf(text, sizeof text, "%s %d file%c to", move ? "Move" : "Copy", count,
                  count >= 2 ? 's' : ' ');
    return Westring::fromUtf8(text);
}
