#include "console/TerminalCharsets.h"

namespace {

// The DEC special graphics set from 0x5F to 0x7E: blank, diamond, checker
// board, the control pictures HT FF CR LF, degree, plus-minus, NL, VT, the
// box corners and lines, the scan lines 1, 3, 7 and 9, less-equal,
// greater-equal, pi, not-equal, pound and the centred dot.
constexpr uint32_t kGraphics[32] = {
    0x0020, 0x25C6, 0x2592, 0x2409, 0x240C, 0x240D, 0x240A, 0x00B0, 0x00B1, 0x2424, 0x240B,
    0x2518, 0x2510, 0x250C, 0x2514, 0x253C, 0x23BA, 0x23BB, 0x2500, 0x23BC, 0x23BD, 0x251C,
    0x2524, 0x2534, 0x252C, 0x2502, 0x2264, 0x2265, 0x03C0, 0x2260, 0x00A3, 0x00B7,
};

} // namespace

void TerminalCharsets::designate(int set, char final) {
    if (set < 0 || set > 3) return;
    // The alternate character ROM sets ('1' and '2') show as ASCII, as in
    // xterm.
    m_sets[set] = final == '0' ? Graphics : final == 'A' ? British : Ascii;
}

uint32_t TerminalCharsets::mapOne(Set set, uint32_t ch) {
    if (set == Graphics && ch >= 0x5F && ch <= 0x7E) return kGraphics[ch - 0x5F];
    if (set == British && ch == '#') return 0x00A3;
    return ch;
}

void TerminalCharsets::map(uint32_t* characters, int count) {
    if (count <= 0) return;
    int first = 0;
    if (m_singleShift >= 0) {
        characters[0] = mapOne(m_sets[m_singleShift], characters[0]);
        m_singleShift = -1;
        first = 1;
    }
    const Set set = m_sets[m_shifted];
    if (set == Ascii) return;
    for (int i = first; i < count; ++i)
        characters[i] = mapOne(set, characters[i]);
}
