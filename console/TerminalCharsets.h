#pragma once

#include <cstdint>

// The four character sets G0-G3 a program can designate and shift between,
// and the mapping of text through the one in use: the DEC special graphics
// set (line drawing) and the British set are mapped to Unicode, every other
// set shows as ASCII.
class TerminalCharsets {
public:
    // Designates set `final` ('0' graphics, 'A' British, 'B' ASCII, ...)
    // as G0-G3.
    void designate(int set, char final);
    // SI, SO and the locking shifts ESC n and ESC o.
    void lockShift(int set) { m_shifted = set; }
    // ESC N and ESC O: the next character only comes from G2 or G3.
    void singleShift(int set) { m_singleShift = set; }
    // True when text passes through unchanged (the common case).
    bool plain() const { return m_sets[m_shifted] == Ascii && m_singleShift < 0; }
    // Maps characters in place.
    void map(uint32_t* characters, int count);

private:
    enum Set : uint8_t { Ascii, Graphics, British };
    static uint32_t mapOne(Set set, uint32_t ch);

    Set m_sets[4] = {Ascii, Ascii, Ascii, Ascii};
    int m_shifted = 0;      // the set in use
    int m_singleShift = -1; // the set of the next character only
};
