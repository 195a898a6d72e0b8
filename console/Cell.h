#pragma once

#include <cstdint>

// One character cell of the console grid: a Unicode code point and an
// attribute byte (low nibble foreground, high nibble background colour index;
// there is no blink bit, so backgrounds 8-15 are bright).
//
// Packed to five bytes because grids, saved screen areas and the scroll-back
// keep many of them. Copy the fields out by value; a reference to a packed
// member cannot be bound.
struct __attribute__((packed)) Cell {
    uint32_t ch;
    uint8_t attr;

    bool operator==(const Cell& other) const { return ch == other.ch && attr == other.attr; }
    bool operator!=(const Cell& other) const { return !(*this == other); }
};
static_assert(sizeof(Cell) == 5, "a cell is five bytes");

// Marks in the spare high bits of a cell's character (Unicode ends at
// 0x10FFFF). Only the user screen's terminal sets them, and the window side
// draws them: the attribute byte has no room for an underline, and a
// character two cells wide keeps the cell to its right as a continuation
// that holds no character of its own.
constexpr uint32_t kCellUnderline = 0x80000000u;
constexpr uint32_t kCellContinuation = 0x40000000u;
constexpr uint32_t kCellCharacterMask = 0x001FFFFFu;

constexpr uint32_t characterOf(uint32_t ch) {
    return ch & kCellCharacterMask;
}
constexpr bool isContinuationCell(uint32_t ch) {
    return (ch & kCellContinuation) != 0;
}

// White on black: the attribute of a blank cell.
constexpr uint8_t kBlankAttribute = 0x07;
constexpr Cell kBlankCell = {' ', kBlankAttribute};

constexpr uint8_t makeAttribute(int foreground, int background) {
    return static_cast<uint8_t>((foreground & 0x0F) | ((background & 0x0F) << 4));
}
constexpr int foregroundOf(uint8_t attribute) {
    return attribute & 0x0F;
}
constexpr int backgroundOf(uint8_t attribute) {
    return attribute >> 4;
}
