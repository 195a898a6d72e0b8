/*
 * Builds the 16 console colours from the bits of each index, then sets index 8 to grey.
 */
#include "console/Palette.h"

Palette standardPalette() {
    Palette palette{};
    for (int index = 0; index < 16; ++index) {
        const uint16_t level = index < 8 ? 0x7FFF : 0xFFFF;
        palette[index].red = (index & 4) ? level : 0;
        palette[index].green = (index & 2) ? level : 0;
        palette[index].blue = (index & 1) ? level : 0;
    }
    // The loop leaves index 8 black, since its low three bits are 0.
    palette[BrightBlack] = {0x4000, 0x4000, 0x4000};
    return palette;
}
