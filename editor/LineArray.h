#pragma once

#include "foundation/MemoryPool.h"
#include "foundation/Westring.h"

#include <vector>

namespace VNEditor {

// The lines of the edited file: pointers to zero-terminated wide lines that
// live in a MemoryPool, plus the edit buffer that holds the one line being
// changed. Keystrokes change only the buffer; the line goes back into the
// pool (a fresh allocation of its length) when another line is edited or
// when commit() is called, so the pool is not asked for memory per key.
//
// Memory of replaced lines is reclaimed only when the whole array is reset:
// the pool frees everything at once. Invariant: there is always at least one
// line. Application thread only.
class LineArray {
public:
    LineArray();
    LineArray(const LineArray&) = delete;
    LineArray& operator=(const LineArray&) = delete;

    int count() const { return static_cast<int>(m_lines.size()); }
    // The text of line i, valid until the next change of the array.
    const wchar_t* at(int i) const {
        return i == m_editLine ? m_edit.c_str() : m_lines[static_cast<size_t>(i)];
    }
    int length(int i) const;

    // Line i in the edit buffer, for changing in place.
    Westring& edit(int i);
    // Writes the edit buffer back into the pool; 0 or ENOMEM (the buffer
    // then stays in use, nothing is lost).
    int commit();

    // Replaces line i; 0 or ENOMEM.
    int set(int i, const wchar_t* text, int length);
    // Inserts `n` empty lines before line `at` (at == count() appends).
    void insertEmpty(int at, int n);
    // Removes lines at .. at + n - 1, keeping at least one line.
    void remove(int at, int n);

    // Loading: the array empty, then lines appended one by one.
    void clear();
    int append(const wchar_t* text, int length);
    // The last line when the array was cleared and nothing appended yet.
    void ensureOneLine();
    void reserve(size_t lines) { m_lines.reserve(lines); }

private:
    wchar_t* store(const wchar_t* text, int length);

    MemoryPool m_pool;
    std::vector<wchar_t*> m_lines;
    Westring m_edit;
    int m_editLine = -1;
};

} // namespace VNEditor
