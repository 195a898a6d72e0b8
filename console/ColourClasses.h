#pragma once

#include <cstdint>

// The program's colours: one attribute byte per colour class. Screen colours
// always come from here (colours[ccPanel], ...), never from fixed attributes.
enum ColourClass : int {
    ccPanel = 0,
    ccHighlight,
    ccTagged,
    ccHighlightTagged,
    ccDirectories,
    ccDirectoryHigh,
    ccCommandLine,
    ccMessages,
    ccErrors,
    ccInputFields,
    ccScreenSaver,
    ccMenu,
    ccMenuBar,
    ccMenuHighlight,
    ccMenuQuickKey,
    ccDisabledMenu,
    ccFileViewer,
    ccClock,
    ColourClassCount
};

// The current colours. Application thread only; the configuration writes
// them at start-up and the colour setup dialog edits them.
extern uint8_t colours[ColourClassCount];
extern const uint8_t defaultColours[ColourClassCount];
// Labels of the colour setup dialog ("Panel", "Highlight", ...).
extern const char* const colourClassNames[ColourClassCount];

// Copies the defaults back into colours.
void resetColours();

// Applies colour words ("bright white on blue") to `start`:
// space-separated words compared case-insensitively on their first three
// letters; "bla" "blu" "gre" "cya" "red" "mag" "yel" "whi" are colours 0-7 and
// are ORed into the side being built, "bri" adds 8 to it, "on" switches from
// the foreground to the background. Unless "on" comes first, the first word
// clears the foreground nibble; "on" clears the background nibble. Other
// words are ignored.
uint8_t applyColourWords(const char* text, uint8_t start);
uint8_t applyColourWords(const wchar_t* text, uint8_t start);
