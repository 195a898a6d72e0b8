/*
 * Keeps the text as an array of pointers to lines held in a pool, with at most one line at a time
 * open for change in the Westring m_edit, its index in m_editLine (-1 when none). edit opens a
 * line, and commit copies it back into the pool; opening another line, inserting and removing
 * commit first, so line indices never move under an open line. Empty lines all point to
 * g_emptyLine.
 */
#include "editor/LineArray.h"

#include <cerrno>
#include <cstring>
#include <cwchar>

namespace VNEditor {

namespace {
// Every empty line shares this terminator, so blank lines cost no pool memory.
wchar_t g_emptyLine[1] = {0};
} // namespace

LineArray::LineArray() : m_lines(1, g_emptyLine) {}

// An open line is measured from m_edit, since its pool copy is out of date.
int LineArray::length(int i) const {
    return i == m_editLine ? m_edit.length()
                           : static_cast<int>(wcslen(m_lines[static_cast<size_t>(i)]));
}

wchar_t* LineArray::store(const wchar_t* text, int length) {
    // Any length of 0 or less returns the shared empty line instead of a pool copy.
    if (length <= 0) return g_emptyLine;
    wchar_t* copy = m_pool.allocArray<wchar_t>(static_cast<size_t>(length) + 1);
    if (!copy) return nullptr;
    memcpy(copy, text, sizeof(wchar_t) * static_cast<size_t>(length));
    copy[length] = 0;
    return copy;
}

Westring& LineArray::edit(int i) {
    if (i == m_editLine) return m_edit;
    commit();
    m_edit = m_lines[static_cast<size_t>(i)];
    m_editLine = i;
    return m_edit;
}

int LineArray::commit() {
    if (m_editLine < 0) return 0;
    wchar_t* copy = store(m_edit.c_str(), m_edit.length());
    // On ENOMEM the line stays open in m_edit.
    if (!copy) return ENOMEM;
    m_lines[static_cast<size_t>(m_editLine)] = copy;
    m_editLine = -1;
    return 0;
}

int LineArray::set(int i, const wchar_t* text, int length) {
    // Writing to the open line changes only m_edit; it reaches the pool at the next commit.
    if (i == m_editLine) {
        m_edit = Westring(text, length);
        return 0;
    }
    wchar_t* copy = store(text, length);
    if (!copy) return ENOMEM;
    m_lines[static_cast<size_t>(i)] = copy;
    return 0;
}

void LineArray::insertEmpty(int at, int n) {
    if (n <= 0) return;
    commit();
    m_lines.insert(m_lines.begin() + at, static_cast<size_t>(n), g_emptyLine);
}

void LineArray::remove(int at, int n) {
    if (n <= 0) return;
    commit();
    m_lines.erase(m_lines.begin() + at, m_lines.begin() + at + n);
    // Removing every line leaves one empty line, so the array is never empty after remove.
    if (m_lines.empty()) m_lines.push_back(g_emptyLine);
}

void LineArray::clear() {
    m_editLine = -1;
    m_edit.clear();
    // After clear the array holds no lines at all; ensureOneLine puts back a single empty one.
    m_lines.clear();
    m_pool.reset();
}

int LineArray::append(const wchar_t* text, int length) {
    wchar_t* copy = store(text, length);
    if (!copy) return ENOMEM;
    m_lines.push_back(copy);
    return 0;
}

void LineArray::ensureOneLine() {
    if (m_lines.empty()) m_lines.push_back(g_emptyLine);
}

} // namespace VNEditor
