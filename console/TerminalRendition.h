#pragma once

#include <cstdint>

class TerminalParser;

// The graphic rendition that select-graphic-rendition sequences set: colours,
// bold, underline, reverse and invisible, and the attribute byte and
// underline mark that new characters take from them.
//
// Colours are the 16 console colours; the ANSI numbers 0-7 map to the
// console's indices 0, 4, 2, 6, 1, 5, 3, 7. Bold shows as the bright form of
// the foreground. Colours the 16 cannot hold (256-colour and RGB forms) keep
// the colour as it was.
class TerminalRendition {
public:
    explicit TerminalRendition(uint8_t defaultAttribute = 0x07)
        : m_defaultAttribute(defaultAttribute) {}

    // Each parameter of one SGR sequence in order; none means 0.
    void apply(const int* parameters, int count);
    void reset();

    uint8_t attribute() const;
    bool underline() const { return m_underline; }
    bool reverse() const { return m_reverse; }
    uint8_t defaultAttribute() const { return m_defaultAttribute; }

private:
    // Applies one code; returns how many parameters after it the code used.
    int applyCode(const int* parameters, int index, int count);

    uint8_t m_defaultAttribute;
    int m_foreground = -1; // console colour index; -1 for the default
    int m_background = -1;
    bool m_bold = false;
    bool m_underline = false;
    bool m_reverse = false;
    bool m_invisible = false;
};
