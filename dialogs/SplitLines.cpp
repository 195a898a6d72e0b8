/*
 * Splits a text into lines by scanning for line feeds.
 */
#include "dialogs/SplitLines.h"

std::vector<Westring> splitLines(const Westring& text) {
    std::vector<Westring> lines;
    int start = 0;
    const int length = text.length();
    // i == length acts as a final line end, so "a\nb\n" gives "a", "b" and "".
    for (int i = 0; i <= length; ++i) {
        if (i < length && text[i] != L'\n') continue;
        int end = i;
        // A "\r" is dropped only before a "\n", not at the very end of the text.
        if (i < length && end > start && text[end - 1] == L'\r') --end;
        lines.push_back(text.substr(start, end - start));
        start = i + 1;
    }
    return lines;
}
