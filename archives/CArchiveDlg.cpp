#include "archives/CArchiveDlg.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "fileops/CCopyDlg.h"

#include <algorithm>
#include <cstdio>

int CArchiveDlg::top() {
    return std::max(0, (CConsole::current()->rows() - kHeight) / 2 - 4);
}

CArchiveDlg::CArchiveDlg(const Westring& title, const Westring& prompt, Westring* destination)
    : Dialog(-1, top(), kWidth, top() + kHeight - 1, colours[ccMessages]) {
    Westring framed = Westring(L" ") + title + L" ";
    writeText((kWidth - framed.length()) / 2 - 1, -1, framed);
    writeText(1, 0, prompt);
    addStringField(1, 2, 1, destination, CCopyDlg::kFieldWidth, CCopyDlg::kMaxLength,
                   CCopyDlg::kHistoryList);
    static const Button buttons[] = {{13, "_OK"}, {27, "Cancel"}, {0, nullptr}};
    addButtons(-1, -1, 1, buttons);
}

int CArchiveDlg::execute() {
    return run() == 13 ? 13 : 27;
}

Westring CArchiveDlg::prompt(const Westring& verb, const Westring& name, int tagged) {
    if (tagged > 0) {
        char text[64];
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
