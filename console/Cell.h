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
