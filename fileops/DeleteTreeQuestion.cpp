/*
 * Asks, in a centred dialog in the error colours, whether a directory that is not empty should be
 * deleted with everything in it, and turns the reply into an Answer value. The buttons form gives
 * kYes for OK or Enter, kAll for All, and kCancel for anything else. The typed form gives kYes
 * only when the dialog ends with Enter and the field, with spaces trimmed, reads YES in any letter
 * case.
 */
#include "fileops/DeleteTreeQuestion.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "dialogs/Dialog.h"
#include "dialogs/FieldHistory.h"
#include "dialogs/ShortenPath.h"

#include <algorithm>

namespace {

// Only spaces are trimmed, not tabs, so " yes " passes while "y" or "yess" does not.
bool typedYes(Westring text) {
    int start = 0, end = text.length();
    while (start < end && text[start] == L' ')
        ++start;
    while (end > start && text[end - 1] == L' ')
        --end;
    return text.substr(start, end - start).toUpper() == Westring(L"YES");
}

} // namespace

int DeleteTreeQuestion::ask(const Westring& path, bool withButtons) {
    CConsole* console = CConsole::current();
    Westring shown = path;
    shortenPath(shown, console->columns() - 10);
    // Takes the wider of 27 and the shortened path, rounds it up to even and adds 4 for the frame:
    // a 30-column path gives (30+1)/2*2+4 = 34, and a 31-column path gives 36.
    const int width = (std::max(27, shown.length()) + 1) / 2 * 2 + 4;
    const int height = 7;
    // Places the dialog four rows above the vertical centre, clamped to row 0 on short consoles.
    const int top = std::max(0, (console->rows() - height) / 2 - 4);
    Dialog dialog(-1, top, width, top + height - 1, colours[ccErrors]);
    dialog.writeCentred(0, Westring(L"Directory"));
    dialog.writeCentred(1, shown);
    dialog.writeCentred(2, Westring(L"is not empty"));
    dialog.writeCentred(3, Westring(L"Delete tree?"));
    if (withButtons) {
        static const Dialog::Button buttons[] = {
            {'y', "_OK"}, {'n', "Cancel"}, {'a', "_All"}, {0, nullptr}};
        dialog.addButtons(-1, 4, 1, buttons);
        dialog.addExitKey(27);
        const int result = dialog.run();
        if (result == 'y' || result == 13) return kYes;
        return result == 'a' ? kAll : kCancel;
    }
    static const char label[] = "Type \"YES\"";
    const int labelWidth = sizeof label - 1;
    // Centres the label and the field as one group; the 5 covers the one-space gap and the
    // 4-column field.
    const int x = (dialog.insideWidth() - labelWidth - 5) / 2;
    dialog.addStaticText(x, 4, label);
    Westring text;
    dialog.addStringField(x + labelWidth + 1, 4, 1, &text, 4, 4, FieldHistory::kNone);
    const int result = dialog.run();
    return result == 13 && typedYes(text) ? kYes : kCancel;
}
