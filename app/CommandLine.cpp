/*
 * Edits a line of text bounded by kMaxLength with a cursor, and keeps two positions into the
 * history that each call passes in. m_historyPosition serves Ctrl-E/Ctrl-X browsing and
 * m_completion serves prefix completion. Each edit resets m_completion to -1, so the next
 * completion starts again from the newest command; set resets both positions. Word moves treat
 * ASCII letters, digits, underscore and alphanumerics from 0xC0 up as word characters.
 */
#include "app/CommandLine.h"

#include "foundation/CaseTable.h"

#include <algorithm>
#include <cwctype>

bool CommandLine::isWordCharacter(wchar_t c) {
    if ((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') ||
        c == L'_')
        return true;
    // Characters from 0xC0 up are classified by iswalnum, so the answer follows the current C
    // locale; below 0xC0 only the ASCII set above counts.
    return c >= 0xC0 && std::iswalnum(static_cast<wint_t>(c));
}

void CommandLine::set(const Westring& text) {
    m_text = text;
    // Longer text is cut to kMaxLength characters.
    m_text.truncate(kMaxLength);
    m_cursor = m_text.length();
    resetHistory();
}

bool CommandLine::insert(wchar_t c) {
    if (m_text.length() >= kMaxLength) return false;
    m_text.insert(m_cursor++, c);
    m_completion = -1;
    return true;
}

bool CommandLine::insert(const Westring& text) {
    // All or nothing; inserting an empty string is reported as no change.
    if (text.empty() || m_text.length() + text.length() > kMaxLength) return false;
    m_text.insert(m_cursor, text.c_str());
    m_cursor += text.length();
    m_completion = -1;
    return true;
}

bool CommandLine::left() {
    if (m_cursor == 0) return false;
    --m_cursor;
    return true;
}

bool CommandLine::right() {
    if (m_cursor >= m_text.length()) return false;
    ++m_cursor;
    return true;
}

bool CommandLine::home() {
    bool moved = m_cursor != 0;
    m_cursor = 0;
    return moved;
}

bool CommandLine::end() {
    bool moved = m_cursor != m_text.length();
    m_cursor = m_text.length();
    return moved;
}

// Skips the separators left of the cursor, then the word before them; for example, with the cursor
// after "cd foo  ", the result is the position of the f.
int CommandLine::wordLeftPosition() const {
    int i = m_cursor;
    while (i > 0 && !isWordCharacter(m_text[i - 1]))
        --i;
    while (i > 0 && isWordCharacter(m_text[i - 1]))
        --i;
    return i;
}

int CommandLine::wordRightPosition(bool briefWordRight) const {
    int length = m_text.length();
    int i = m_cursor;
    // Brief mode skips separators and then a word, ending after the word; otherwise it skips the
    // rest of the current word and then separators, ending on the start of the next word. For
    // example, with the cursor at 0 in "ab cd", brief mode gives 2 and the other mode gives 3.
    if (briefWordRight) {
        while (i < length && !isWordCharacter(m_text[i]))
            ++i;
        while (i < length && isWordCharacter(m_text[i]))
            ++i;
    } else {
        while (i < length && isWordCharacter(m_text[i]))
            ++i;
        while (i < length && !isWordCharacter(m_text[i]))
            ++i;
    }
    return i;
}

bool CommandLine::wordLeft() {
    int target = wordLeftPosition();
    bool moved = target != m_cursor;
    m_cursor = target;
    return moved;
}

bool CommandLine::wordRight(bool briefWordRight) {
    int target = wordRightPosition(briefWordRight);
    bool moved = target != m_cursor;
    m_cursor = target;
    return moved;
}

bool CommandLine::backspace() {
    if (m_cursor == 0) return false;
    m_text.erase(--m_cursor, 1);
    m_completion = -1;
    return true;
}

bool CommandLine::deleteAtCursor() {
    if (m_cursor >= m_text.length()) return false;
    m_text.erase(m_cursor, 1);
    m_completion = -1;
    return true;
}

bool CommandLine::deleteWordLeft() {
    int target = wordLeftPosition();
    if (target == m_cursor) return false;
    m_text.erase(target, m_cursor - target);
    m_cursor = target;
    m_completion = -1;
    return true;
}

bool CommandLine::deleteWordRight(bool briefWordRight) {
    int target = wordRightPosition(briefWordRight);
    if (target == m_cursor) return false;
    m_text.erase(m_cursor, target - m_cursor);
    m_completion = -1;
    return true;
}

void CommandLine::showHistoryEntry(const Store& history) {
    int count = history.count();
    // Position k shows index count - k, so position 1 is the newest, last entry and position 0
    // restores the saved line; for example, with count 3, position 3 shows index 0, the oldest.
    m_text = m_historyPosition == 0 ? m_savedLine : *history.peek(count - m_historyPosition);
    m_text.truncate(kMaxLength);
    m_cursor = m_text.length();
    m_completion = -1;
}

bool CommandLine::historyOlder(const Store& history) {
    int count = history.count();
    if (count == 0) return false;
    if (m_historyPosition == 0) m_savedLine = m_text;
    // Moving past the oldest command (position count) wraps to 0, which shows the saved line
    // again.
    m_historyPosition = m_historyPosition >= count ? 0 : m_historyPosition + 1;
    showHistoryEntry(history);
    return true;
}

bool CommandLine::historyNewer(const Store& history) {
    int count = history.count();
    if (count == 0) return false;
    // From the typed line it jumps to position count, the oldest command; stepping down from 1
    // reaches 0, the saved line.
    if (m_historyPosition == 0) {
        m_savedLine = m_text;
        m_historyPosition = count;
    } else {
        --m_historyPosition;
    }
    showHistoryEntry(history);
    return true;
}

namespace {

bool startsWithNoCase(const Westring& text, const Westring& prefix) {
    int length = prefix.length();
    if (text.length() < length) return false;
    for (int i = 0; i < length; ++i)
        if (CaseTable::upper(text[i]) != CaseTable::upper(prefix[i])) return false;
    return true;
}

} // namespace

bool CommandLine::complete(const Store& history, bool older) {
    int count = history.count();
    if (count == 0) return false;
    // Only the text left of the cursor is matched, so whatever follows the cursor is replaced by
    // the candidate.
    Westring prefix = m_text.left(m_cursor);
    int step = older ? -1 : 1;
    // The first press starts at the newest entry in either direction; later presses step on from
    // the last match.
    int index = m_completion < 0 ? count - 1 : m_completion + step;
    for (int tries = 0; tries < count; ++tries, index += step) {
        // Wraps the index into 0 .. count-1 in both directions, so -1 with count 4 becomes 3;
        // `tries` limits the scan to one full round.
        index = (index % count + count) % count;
        const Westring& candidate = *history.peek(index);
        if (!startsWithNoCase(candidate, prefix)) continue;
        // The cursor stays after the prefix, so the next press continues
        // the search with the same prefix.
        int cursor = m_cursor;
        m_text = candidate;
        m_text.truncate(kMaxLength);
        m_cursor = std::min(cursor, m_text.length());
        m_completion = index;
        return true;
    }
    return false;
}

// Moves the scroll offset only as far as needed to keep the cursor within `width` cells; for
// example, width 20, cursor 50 and scroll 0 give 31.
int CommandLine::scrollFor(int width) {
    if (width < 1) width = 1;
    int length = m_text.length();
    if (m_cursor < m_scroll) m_scroll = m_cursor;
    if (m_cursor >= m_scroll + width) m_scroll = m_cursor - width + 1;
    // Never scroll further than needed to show the last 40 characters,
    // unless the cursor would leave the visible part.
    int limit = std::max(0, length - 40);
    // For example, with length 50, width 20, cursor 45 and scroll 30, limit is 10, so scroll drops
    // to max(10, 26) = 26.
    if (m_scroll > limit) m_scroll = std::max(limit, m_cursor - width + 1);
    if (m_scroll < 0) m_scroll = 0;
    return m_scroll;
}
