#pragma once

#include "console/Cell.h"

#include <cstdint>

class Estring;
class Westring;

// A growable array of cells: one screen row saved for the scroll-back, a
// rectangle read from the grid, a line built for display.
//
// Invariant: m_cells points at m_local (capacity kLocalCapacity) or at a heap
// array of m_capacity cells owned by this object. The cells are not
// zero-terminated; use length(). Characters appended without an attribute
// take defaultAttribute().
class CellString {
public:
    static constexpr int kLocalCapacity = 20;

    CellString() noexcept;
    explicit CellString(int capacity);
    // Text in one attribute (8-bit text: each byte is the character of the
    // same value). The attribute also becomes the default attribute.
    CellString(const wchar_t* text, uint8_t attribute);
    CellString(const Westring& text, uint8_t attribute);
    CellString(const char* text, uint8_t attribute);
    CellString(const CellString& other);
    // `count` cells of other from `start` (clipped to other's length).
    CellString(const CellString& other, int start, int count);
    CellString(CellString&& other) noexcept;
    ~CellString();

    CellString& operator=(const CellString& other);
    CellString& operator=(CellString&& other) noexcept;

    // The first `count` cells of other.
    static CellString leftOf(const CellString& other, int count) {
        return CellString(other, 0, count);
    }

    int length() const { return m_length; }
    bool empty() const { return m_length == 0; }
    int capacity() const { return m_capacity; }
    const Cell* cells() const { return m_cells; }
    Cell* cells() { return m_cells; }
    // No bounds check.
    const Cell& operator[](int index) const { return m_cells[index]; }
    Cell& operator[](int index) { return m_cells[index]; }

    uint8_t defaultAttribute() const { return m_defaultAttribute; }
    void setDefaultAttribute(uint8_t attribute) { m_defaultAttribute = attribute; }

    CellString& append(Cell cell);
    // One character in the default attribute.
    CellString& append(wchar_t ch);
    // A zero-terminated wide text in one attribute; at most maxCount
    // characters when maxCount >= 0.
    CellString& append(const wchar_t* text, uint8_t attribute, int maxCount = -1);
    CellString& append(const Westring& text, uint8_t attribute, int maxCount = -1);
    // A run of cells ended by a cell whose character is 0.
    CellString& appendCells(const Cell* cells);
    CellString& appendCells(const Cell* cells, int count);
    CellString& append(const CellString& other) {
        return appendCells(other.m_cells, other.m_length);
    }
    // Appends spaces in the default attribute up to `width` cells.
    CellString& padTo(int width);
    // Replaces the contents with `count` cells.
    CellString& assign(const Cell* cells, int count);
    // Empties the string; the capacity stays.
    void clear() { m_length = 0; }
    // Cuts the string to at most `length` cells.
    void truncate(int length);

    bool operator==(const CellString& other) const;
    bool operator!=(const CellString& other) const { return !(*this == other); }

private:
    // Makes room for `needed` cells; beyond the capacity the array grows to
    // one and a half times `needed`.
    void reserveFor(int needed);
    void release();

    Cell* m_cells;
    int m_length = 0;
    int m_capacity = kLocalCapacity;
    uint8_t m_defaultAttribute = kBlankAttribute;
    Cell m_local[kLocalCapacity];
};
