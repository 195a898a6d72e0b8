#pragma once

#include "foundation/Westring.h"

#include <cstdint>
#include <memory>

// The colouring state at the start of a line, as the colouring rules keep
// it (the open regions and the like). Small, so that many can be saved.
class ColourState {
public:
    virtual ~ColourState() = default;
    virtual std::unique_ptr<ColourState> clone() const = 0;
};

// Colours text one line at a time by the rules for one kind of file. The
// viewer and the editor call it; the syntax rules implement it. Lines are
// coloured in file order from a saved state, so a colourer keeps nothing of
// its own between calls.
class LineColourer {
public:
    virtual ~LineColourer() = default;

    // The state at the start of a file.
    virtual std::unique_ptr<ColourState> startState() const = 0;
    // Fills attributes[0 .. length) for the characters of one line (without
    // its line end) and moves state on to the start of the next line.
    virtual void colourLine(const wchar_t* text, int length, ColourState& state,
                            uint8_t* attributes) const = 0;

    // The colourer for a file name, or null when no rules match it. Null
    // until the program installs its syntax rules; text is then plain.
    using Factory = std::unique_ptr<LineColourer> (*)(const Westring& fileName);
    static Factory factory;
    static std::unique_ptr<LineColourer> forFile(const Westring& fileName) {
        return factory ? factory(fileName) : nullptr;
    }
};
