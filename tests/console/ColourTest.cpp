/*
 * Checks the console colour tables. These are the standard palette, the global colours array that
 * resetColours restores from defaultColours, and applyColourWords, which edits an attribute byte.
 * In that byte the low nibble is the foreground and the high nibble the background.
 */
#include "console/CConsole.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Palette, FollowsTheBitRuleWithDarkGreyAtEight) {
    const Palette palette = standardPalette();
    // Bit 0 is blue, bit 1 green and bit 2 red; normal colours use 0x7FFF per channel and bright
    // ones 0xFFFF, with BrightBlack at 0x4000 as dark grey.
    EXPECT_EQ(palette[Black], (PaletteEntry{0, 0, 0}));
    EXPECT_EQ(palette[Blue], (PaletteEntry{0, 0, 0x7FFF}));
    EXPECT_EQ(palette[Red], (PaletteEntry{0x7FFF, 0, 0}));
    EXPECT_EQ(palette[Yellow], (PaletteEntry{0x7FFF, 0x7FFF, 0}));
    EXPECT_EQ(palette[White], (PaletteEntry{0x7FFF, 0x7FFF, 0x7FFF}));
    EXPECT_EQ(palette[BrightBlack], (PaletteEntry{0x4000, 0x4000, 0x4000}));
    EXPECT_EQ(palette[BrightGreen], (PaletteEntry{0, 0xFFFF, 0}));
    EXPECT_EQ(palette[BrightMagenta], (PaletteEntry{0xFFFF, 0, 0xFFFF}));
    EXPECT_EQ(palette[BrightWhite], (PaletteEntry{0xFFFF, 0xFFFF, 0xFFFF}));
}

TEST(ColourClasses, ResetRestoresTheDefaults) {
    // Zeroing two classes shows that reset rewrites them, and the memcmp below checks that every
    // class matches defaultColours.
    colours[ccPanel] = 0x00;
    colours[ccClock] = 0x00;
    resetColours();
    EXPECT_EQ(colours[ccPanel], 0x1B);
    EXPECT_EQ(colours[ccCommandLine], 0x07);
    EXPECT_EQ(colours[ccErrors], 0x4F);
    EXPECT_EQ(colours[ccMenuQuickKey], 0x0E);
    EXPECT_EQ(colours[ccClock], 0x30);
    EXPECT_STREQ(colourClassNames[ccHighlightTagged], "Highlight-Tagged");
    EXPECT_STREQ(colourClassNames[ccFileViewer], "File Viewer");
    EXPECT_EQ(std::memcmp(colours, defaultColours, ColourClassCount), 0);
}

TEST(ColourWords, BuildsAttributesFromWords) {
    // Traced: "yellow" on 0x1B sets foreground 6 and keeps background 1, giving 0x16. "red blue"
    // ORs 4 and 1 into 5. "one" is an unknown three-letter word, so it only clears the foreground
    // of 0x1B, leaving 0x10.
    struct Case {
        const char* text;
        uint8_t start;
        uint8_t expected;
    } cases[] = {
        {"bright white on blue", 0x1B, 0x1F},
        {"BRIGHT WHITE ON BLUE", 0x00, 0x1F},
        {"yellow", 0x1B, 0x16}, // foreground replaced, background kept
        {"bri yel", 0x1B, 0x1E},
        {"on red", 0x1B, 0x4B}, // foreground kept
        {"on bright cyan", 0x07, 0xB7},
        {"red blue", 0x00, 0x05},          // colour words are ORed together
        {"purple green", 0x7F, 0x72},      // unknown first word still clears the foreground
        {"green  on   black", 0x7F, 0x02}, // runs of spaces
        {"greenish", 0x00, 0x02},          // three letters decide
        {"gr", 0x7F, 0x70},                // too short to name anything
        {"", 0x1B, 0x1B},
        {"   ", 0x1B, 0x1B},
        {"one", 0x1B, 0x10}, // "on" must be the whole word
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(applyColourWords(c.text, c.start), c.expected);
    }
    // Wide text follows the same rules, and a null pointer returns the start value unchanged.
    EXPECT_EQ(applyColourWords(L"bright white on blue", 0x00), 0x1F);
    EXPECT_EQ(applyColourWords(static_cast<const char*>(nullptr), 0x1B), 0x1B);
}
