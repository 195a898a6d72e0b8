/*
 * Implements CellString's small-buffer storage: up to kLocalCapacity cells live in m_local. Beyond
 * that, reserveFor moves the cells to a heap array of 1.5 times the request, and release frees it.
 * Every append goes through reserveFor and then writes at m_length. Copies go through appendCells
 * and assign, which handle a source that lies inside the string itself. A move takes the other
 * string's heap array or copies its local cells, and leaves the source empty on its local buffer.
 */
#include "console/CellString.h"

#include "foundation/Westring.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

CellString::CellString() noexcept : m_cells(m_local) {}

CellString::CellString(int capacity) : m_cells(m_local) {
    reserveFor(capacity);
}

CellString::CellString(const wchar_t* text, uint8_t attribute)
    : m_cells(m_local), m_defaultAttribute(attribute) {
    append(text, attribute);
}

CellString::CellString(const Westring& text, uint8_t attribute)
    : CellString(text.c_str(), attribute) {}

CellString::CellString(const char* text, uint8_t attribute)
    : m_cells(m_local), m_defaultAttribute(attribute) {
    // Each byte is widened through unsigned char, so 0xE9 becomes U+00E9 rather than a negative
    // value; a null text gives an empty string.
    for (const char* p = text; p && *p; ++p)
        append(Cell{static_cast<unsigned char>(*p), attribute});
}

CellString::CellString(const CellString& other)
    : m_cells(m_local), m_defaultAttribute(other.m_defaultAttribute) {
    appendCells(other.m_cells, other.m_length);
}

CellString::CellString(const CellString& other, int start, int count)
    : m_cells(m_local), m_defaultAttribute(other.m_defaultAttribute) {
    // Example: with other of length 10, start 8 and count 5 give 2 cells, and a start of -3
    // becomes 0.
    start = std::clamp(start, 0, other.m_length);
    count = std::clamp(count, 0, other.m_length - start);
    appendCells(other.m_cells + start, count);
}

CellString::CellString(CellString&& other) noexcept
    : m_cells(m_local), m_defaultAttribute(other.m_defaultAttribute) {
    *this = std::move(other);
}

CellString::~CellString() {
    release();
}

CellString& CellString::operator=(const CellString& other) {
    if (this != &other) {
        m_defaultAttribute = other.m_defaultAttribute;
        assign(other.m_cells, other.m_length);
    }
    return *this;
}

CellString& CellString::operator=(CellString&& other) noexcept {
    if (this == &other) return *this;
    // Frees any heap array this string already holds before taking over the other's.
    release();
    m_defaultAttribute = other.m_defaultAttribute;
    m_length = other.m_length;
    if (other.m_cells == other.m_local) {
        // Local cells have to be copied, since a pointer to other.m_local would not stay valid
        // once other is gone.
        std::memcpy(m_local, other.m_local, sizeof(Cell) * other.m_length);
        m_cells = m_local;
        m_capacity = kLocalCapacity;
    } else {
        m_cells = other.m_cells;
        m_capacity = other.m_capacity;
        // other goes back to its own local buffer, so its destructor does not free the array taken
        // from it.
        other.m_cells = other.m_local;
        other.m_capacity = kLocalCapacity;
    }
    other.m_length = 0;
    return *this;
}

// Leaves m_length as it is; callers set it.
void CellString::release() {
    if (m_cells != m_local) delete[] m_cells;
    m_cells = m_local;
    m_capacity = kLocalCapacity;
}

void CellString::reserveFor(int needed) {
    if (needed <= m_capacity) return;
    // Example: needing 21 cells with capacity 20 allocates 31. The first m_length cells are copied
    // across.
    const int capacity = needed + needed / 2;
    Cell* cells = new Cell[capacity];
    std::memcpy(cells, m_cells, sizeof(Cell) * m_length);
    if (m_cells != m_local) delete[] m_cells;
    m_cells = cells;
    m_capacity = capacity;
}

CellString& CellString::append(Cell cell) {
    reserveFor(m_length + 1);
    m_cells[m_length++] = cell;
    return *this;
}

CellString& CellString::append(wchar_t ch) {
    return append(Cell{static_cast<uint32_t>(ch), m_defaultAttribute});
}

CellString& CellString::append(const wchar_t* text, uint8_t attribute, int maxCount) {
    int count = 0;
    // Counting stops at the first zero or at maxCount, so a maxCount of 0 appends nothing.
    while (text && text[count] && (maxCount < 0 || count < maxCount))
        ++count;
    reserveFor(m_length + count);
    for (int i = 0; i < count; ++i)
        m_cells[m_length++] = Cell{static_cast<uint32_t>(text[i]), attribute};
    return *this;
}

CellString& CellString::append(const Westring& text, uint8_t attribute, int maxCount) {
    return append(text.c_str(), attribute, maxCount);
}

CellString& CellString::appendCells(const Cell* cells) {
    int count = 0;
    // The terminating zero cell is not copied; a null pointer appends nothing.
    while (cells && cells[count].ch != 0)
        ++count;
    return appendCells(cells, count);
}

CellString& CellString::appendCells(const Cell* cells, int count) {
    if (count <= 0) return *this;
    // cells may point into this string, whose array may move as it grows.
    const bool inside = cells >= m_cells && cells < m_cells + m_length;
    const std::ptrdiff_t offset = inside ? cells - m_cells : 0;
    reserveFor(m_length + count);
    if (inside) cells = m_cells + offset;
    std::memmove(m_cells + m_length, cells, sizeof(Cell) * count);
    m_length += count;
    return *this;
}

CellString& CellString::padTo(int width) {
    // When width is at most the length, nothing is appended and nothing is cut.
    reserveFor(width);
    while (m_length < width)
        m_cells[m_length++] = Cell{' ', m_defaultAttribute};
    return *this;
}

CellString& CellString::assign(const Cell* cells, int count) {
    // Resetting the length would let the append overwrite a source inside this string, so the
    // cells go to a temporary first and are assigned from there.
    if (cells >= m_cells && cells < m_cells + m_length) {
        CellString copy;
        copy.appendCells(cells, count);
        return assign(copy.m_cells, copy.m_length);
    }
    m_length = 0;
    return appendCells(cells, count);
}

void CellString::truncate(int length) {
    // A negative length, or one at or beyond the current length, changes nothing; the string never
    // grows here.
    if (length >= 0 && length < m_length) m_length = length;
}

bool CellString::operator==(const CellString& other) const {
    // The default attributes are not compared.
    return m_length == other.m_length && std::equal(m_cells, m_cells + m_length, other.m_cells);
}
