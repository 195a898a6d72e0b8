/*
 * Shortens a text to a width. An absolute path keeps its first component and its tail around
 * "...", and any other text is cut with kCutMark.
 */
#include "dialogs/ShortenPath.h"

namespace {

void cutWithMark(Westring& text, int max) {
    if (max <= 0) {
        text.clear();
        return;
    }
    text.truncate(max);
    text[max - 1] = kCutMark;
}

} // namespace

void shortenPath(Westring& text, int max) {
    const int length = text.length();
    if (length <= max) return;
    const int secondSlash = text[0] == L'/' ? text.findNth(L'/', 2) : -1;
    const int prefixLength = secondSlash + 1;
    // The short form needs room for the prefix, "..." and at least one tail character; otherwise
    // the text is cut.
    if (secondSlash < 0 || max <= prefixLength + 3) {
        cutWithMark(text, max);
        return;
    }
    // Example: with prefix "/home/" (6) and max 20, the tail kept is 20 - 3 - 6 = 11 characters.
    const int tail = max - 3 - prefixLength;
    text = text.left(prefixLength) + L"..." + text.substr(length - tail);
}
