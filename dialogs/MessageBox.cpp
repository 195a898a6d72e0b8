/*
 * Builds and runs a modal message box. The text is split into lines that fit the console, the
 * subject is shortened like a path, and the button set is chosen by the low four bits of the
 * flags. messageLines does the splitting and line limit on its own. messageBox sizes a Dialog from
 * the widest of the lines, the subject and the button row, writes them centred, and maps the
 * dialog's result to a MessageBoxAnswer.
 */
#include "dialogs/MessageBox.h"

#include <algorithm>

#include "console/CConsole.h"
#include "dialogs/Dialog.h"
#include "dialogs/ShortenPath.h"
#include "dialogs/SplitLines.h"

namespace {

struct ButtonSet {
    Dialog::Button buttons[7];
    int minimumWidth;
};

// Indexed by flags & 15, from mbOk to mbOkCancelSkipAllNoneOlder. Each button list ends with a
// null label, and minimumWidth keeps the box wide enough for that row of buttons.
const ButtonSet kButtonSets[] = {
    {{{mbYes, "_OK"}, {0, nullptr}}, 8},
    {{{mbYes, "_OK"}, {mbCancel, "Cancel"}, {0, nullptr}}, 20},
    {{{mbYes, "_OK"},
      {mbCancel, "Cancel"},
      {mbSkip, "Skip"},
      {mbAll, "All"},
      {mbNone, "None"},
      {0, nullptr}},
     50},
    {{{mbRetry, "Retry"}, {mbSkip, "Skip"}, {mbCancel, "Cancel"}, {0, nullptr}}, 33},
    {{{mbYes, "_OK"},
      {mbCancel, "Cancel"},
      {mbSkip, "Skip"},
      {mbAll, "All"},
      {mbNone, "None"},
      {mbAllOlder, "All Older"},
      {0, nullptr}},
     61},
};

const ButtonSet* buttonSet(int flags) {
    // Values 5 to 15 give no buttons, as mbNoButtons does.
    const int set = flags & 15;
    return set < 5 ? &kButtonSets[set] : nullptr;
}

// Splits one line (without line ends) so that no piece reaches `limit`
// characters, preferring to cut at a space, which is dropped.
void splitLong(Westring line, int limit, std::vector<Westring>& out) {
    // Search back from the last allowed index for a space. Example at limit 10: "hello world
    // again" gives "hello", then "world", then "again".
    while (line.length() >= limit) {
        int cut = limit - 1;
        while (cut > 0 && line[cut] != L' ')
            --cut;
        if (cut > 0) {
            out.push_back(line.left(cut));
            line = line.substr(cut + 1);
        } else {
            // No space to cut at: cut at the limit rather than lose text.
            out.push_back(line.left(limit - 1));
            line = line.substr(limit - 1);
        }
    }
    out.push_back(line);
}

} // namespace

std::vector<Westring> messageLines(const Westring& text, int columns, int maxLines) {
    // Pieces stay shorter than columns - 7, so on 80 columns they are at most 72 characters. The
    // floor of 2 keeps every piece at least one character long.
    const int limit = std::max(2, columns - 7);
    std::vector<Westring> lines;
    for (const Westring& line : splitLines(text))
        splitLong(line, limit, lines);
    // Raised to at least 1 so that there is always a kept line to carry the cut mark.
    maxLines = std::max(1, maxLines);
    if (static_cast<int>(lines.size()) > maxLines) {
        lines.resize(maxLines);
        lines.back() += kCutMark;
    }
    return lines;
}

int messageBox(const Westring& text, const Westring& subject, int flags) {
    CConsole* console = CConsole::current();
    // Text fills rows 0 to n - 1, the subject row n and the buttons row n + 1 of the n + 4 high
    // box, so the lines get four rows fewer than the screen.
    const std::vector<Westring> lines = messageLines(text, console->columns(), console->rows() - 4);
    Westring shownSubject = subject;
    shortenPath(shownSubject, console->columns() - 8);

    const ButtonSet* set = buttonSet(flags);
    int width = set ? set->minimumWidth : 0;
    width = std::max(width, shownSubject.length());
    for (const Westring& line : lines)
        width = std::max(width, line.length());
    // Rounds up to an even width and adds 4: a widest line of 25 gives 26 + 4 = 30.
    width = (width + 1) / 2 * 2 + 4;
    const int n = static_cast<int>(lines.size());

    Dialog box(-1, -3, width, n + 4, (flags & mbMessage) ? colours[ccMessages] : colours[ccErrors]);
    for (int i = 0; i < n; ++i)
        box.writeCentred(i, lines[i]);
    box.writeCentred(n, shownSubject);
    if (set) {
        // Hot keys are given by button position. The Retry set has its own table because its first
        // button is Retry, not OK; the 0 gives the second button no letter.
        static const char kHotKeys[6] = {'o', 0, 's', 'a', 'e', 'd'};
        static const char kRetryHotKeys[6] = {'r', 's', 's', 'a', 'e', 'd'};
        box.setHotKeys((flags & 15) == mbRetrySkipCancel ? kRetryHotKeys : kHotKeys, 6);
        box.addButtons(-1, n + 1, 1, set->buttons);
    }
    int result = box.run();
    // With mbNoButtons, Enter ends the box with 13, which is reported as OK in the same way as the
    // OK button.
    if (result == 13) result = mbYes;
    if (result < 0) result = 32;
    return result;
}

int messageBox(const wchar_t* text, const wchar_t* subject, int flags) {
    return messageBox(Westring(text), Westring(subject), flags);
}
