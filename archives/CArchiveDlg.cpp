/*
 * Builds and runs the destination dialog for extracting and compressing, and formats its prompt
 * line. The constructor places the field and buttons. execute() loops so that F10 can fill the
 * field from the directory tree without closing the dialog.
 */
#include "archives/CArchiveDlg.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/KeyCodes.h"
#include "fileops/CCopyDlg.h"
#include "panels/CTreeDlg.h"

#include <algorithm>
#include <cstdio>

int CArchiveDlg::top() {
    // With 25 rows: (25 - 7) / 2 - 4 = 5; small consoles clamp at row 0.
    return std::max(0, (CConsole::current()->rows() - kHeight) / 2 - 4);
}

CArchiveDlg::CArchiveDlg(const Westring& title, const Westring& prompt, Westring* destination)
    : Dialog(-1, top(), kWidth, top() + kHeight - 1, colours[ccMessages]),
      m_destination(destination) {
    Westring framed = Westring(L" ") + title + L" ";
    writeText((kWidth - framed.length()) / 2 - 1, -1, framed);
    writeText(1, 0, prompt);
    m_field = addStringField(1, 2, 1, destination, CCopyDlg::kFieldWidth, CCopyDlg::kMaxLength,
                             CCopyDlg::kHistoryList);
    static const Button buttons[] = {
        {13, "_OK"}, {27, "Cancel"}, {kbF10, "F10-_Tree"}, {0, nullptr}};
    addButtons(-1, -1, 1, buttons);
    addExitKey(kbF10);
}

int CArchiveDlg::execute() {
    for (;;) {
        const int result = run();
        // Any exit other than OK or F10 counts as Cancel.
        if (result != int(kbF10)) return result == 13 ? 13 : 27;
        const Westring chosen = CTreeDlg::choose(*m_destination);
        // An empty choice leaves the field as it was.
        if (!chosen.empty()) {
            *m_destination = chosen;
            draw(m_field);
        }
        setFocus(m_field);
    }
}

Westring CArchiveDlg::prompt(const Westring& verb, const Westring& name, int tagged) {
    if (tagged > 0) {
        char text[64];
        // One tagged file reads "1 file to"; more take the plural.
        std::snprintf(text, sizeof text, " %d file%s to", tagged, tagged > 1 ? "s" : "");
        return verb + Westring::fromUtf8(text);
    }
    Westring shown = name;
    if (shown.length() > 50) {
        shown.truncate(50);
        shown[49] = 16; // the cut mark
    }
    return verb + L" \"" + shown + L"\" to";
}
