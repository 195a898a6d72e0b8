/*
 * Holds the colour-class tables: a constant default set, the live colours array with the same
 * starting values, and the dialog labels. resetColours copies the defaults back into the live
 * array. Both applyColourWords overloads share one template. It splits the text on spaces, matches
 * each word with wordIndex and wordIs, and edits the foreground or background nibble of the
 * starting attribute.
 */
#include "console/ColourClasses.h"

#include <cwctype>
#include <type_traits>

const uint8_t defaultColours[ColourClassCount] = {
    0x1B, 0x30, 0x1E, 0x3E, 0x1A, 0x20, 0x07, 0x70, 0x4F,
    0x30, 0x03, 0x3F, 0x30, 0x0F, 0x0E, 0x07, 0x1B, 0x30,
};

uint8_t colours[ColourClassCount] = {
    0x1B, 0x30, 0x1E, 0x3E, 0x1A, 0x20, 0x07, 0x70, 0x4F,
    0x30, 0x03, 0x3F, 0x30, 0x0F, 0x0E, 0x07, 0x1B, 0x30,
};

const char* const colourClassNames[ColourClassCount] = {
    "Panel",          "Highlight",    "Tagged",   "Highlight-Tagged", "Directories",
    "Directory High", "Command Line", "Messages", "Errors",           "Input Fields",
    "Screen Saver",   "Menu",         "Menu Bar", "Menu Highlight",   "Menu Quick Key",
    "Disabled Menu",  "File Viewer",  "Clock",
};

void resetColours() {
    for (int i = 0; i < ColourClassCount; ++i)
        colours[i] = defaultColours[i];
}

namespace {

// Colour words, each known by its first three letters.
// Colours are listed in index order; then come "bri" and "on".
const char* const kWords[] = {"bla", "blu", "gre", "cya", "red", "mag", "yel", "whi", "bri", "on"};
// Positions of "bri" and "on" in kWords, after the eight colours.
constexpr int kBright = 8;
constexpr int kOn = 9;

// Compares the word [begin, end) with a keyword on at most three letters,
// ignoring case; a word shorter than the keyword does not match it.
template <class Char> bool wordIs(const Char* begin, const Char* end, const char* keyword) {
    for (int i = 0; i < 3; ++i) {
        const bool wordEnded = begin + i == end;
        // Example: "Blue" matches "blu", and "yellow" matches "yel". "on" must be the whole word,
        // so "onward" fails, and "bl" fails every keyword.
        if (keyword[i] == 0) return wordEnded;
        // The character goes through the unsigned type first, so a negative char is not
        // sign-extended before towlower.
        if (wordEnded ||
            std::towlower(static_cast<wint_t>(static_cast<std::make_unsigned_t<Char>>(begin[i]))) !=
                wint_t(keyword[i]))
            return false;
    }
    return true;
}

template <class Char> int wordIndex(const Char* begin, const Char* end) {
    // The first match wins; a word matching no keyword gives -1.
    for (int i = 0; i <= kOn; ++i) {
        if (wordIs(begin, end, kWords[i])) return i;
    }
    return -1;
}

template <class Char> uint8_t applyWords(const Char* text, uint8_t start) {
    int foreground = start & 0x0F;
    int background = start >> 4;
    bool onBackground = false;
    bool first = true;
    const Char* p = text;
    while (p && *p) {
        while (*p == ' ')
            ++p;
        const Char* begin = p;
        while (*p && *p != ' ')
            ++p;
        // Only trailing spaces were left.
        if (p == begin) break;
        const int word = wordIndex(begin, p);
        if (word == kOn) {
            onBackground = true;
            background = 0;
        } else {
            // An unknown first word still clears the foreground; "on" as the first word leaves the
            // foreground alone.
            if (first) foreground = 0;
            if (word >= 0) {
                int& side = onBackground ? background : foreground;
                // Example: "bright white on blue" from 0x07: "bright" clears the foreground and
                // sets 8, "white" makes it 15, "on" zeroes the background, and "blue" makes it 1.
                // The result is 0x1F.
                side |= word == kBright ? 8 : word;
            }
        }
        first = false;
    }
    return static_cast<uint8_t>(foreground | (background << 4));
}

} // namespace

uint8_t applyColourWords(const char* text, uint8_t start) {
    return applyWords(text, start);
}

uint8_t applyColourWords(const wchar_t* text, uint8_t start) {
    return applyWords(text, start);
}
