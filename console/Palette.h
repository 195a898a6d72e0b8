#pragma once

#include <array>
#include <cstdint>

// Colour indices of the attribute nibbles.
enum ConsoleColour : uint8_t {
    Black = 0,
    Blue = 1,
    Green = 2,
    Cyan = 3,
    Red = 4,
    Magenta = 5,
    Yellow = 6, // dark yellow, as the text screens show it
    White = 7,
    BrightBlack = 8, // dark grey
    BrightBlue = 9,
    BrightGreen = 10,
    BrightCyan = 11,
    BrightRed = 12,
    BrightMagenta = 13,
    BrightYellow = 14,
    BrightWhite = 15,
};

// One palette entry: 16-bit red, green and blue components.
struct PaletteEntry {
    uint16_t red;
    uint16_t green;
    uint16_t blue;

    bool operator==(const PaletteEntry& other) const {
        return red == other.red && green == other.green && blue == other.blue;
    }
};

using Palette = std::array<PaletteEntry, 16>;

// The 16 colours of the console: bit 2 of the index selects red, bit 1 green,
// bit 0 blue, at 0x7FFF for indices 0-7 and 0xFFFF for 8-15; index 8 is dark
// grey (0x4000 in all three).
Palette standardPalette();
