/*
 * Tracks the graphic rendition set by SGR parameters and turns it into a console attribute byte.
 * apply walks one sequence's parameters, and applyCode returns how many operands a code used so
 * that apply skips them. attribute() fills in default colours (-1) from the default attribute,
 * then applies bold, invisible and reverse in that order.
 */
#include "console/TerminalRendition.h"

#include "console/Cell.h"

namespace {

constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

} // namespace

// Rebuilding from the constructor clears every colour and flag but keeps the default attribute.
void TerminalRendition::reset() {
    *this = TerminalRendition(m_defaultAttribute);
}

void TerminalRendition::apply(const int* parameters, int count) {
    if (count == 0) {
        reset();
        return;
    }
    // For 38;5;196, applyCode at k=0 returns 2, and with the loop's increment k becomes 3, past
    // the 196.
    for (int k = 0; k < count; ++k)
        k += applyCode(parameters, k, count);
}

int TerminalRendition::applyCode(const int* p, int k, int count) {
    const int code = p[k];
    if (code == 38 || code == 48) {
        // "38;5;n" and "38;2;r;g;b": their numbers are skipped, not read as
        // codes of their own (a 1 there is no "bold").
        const int kind = k + 1 < count ? p[k + 1] : 0;
        // 5 uses one index and 2 uses three components; any other kind uses nothing, so the next
        // number is read as a code.
        return kind == 5 ? 2 : kind == 2 ? 4 : 0;
    }
    // The bright forms add 8 to the mapped index: 91 gives kAnsiColour[1] = 4, plus 8, which is
    // 12.
    if (code >= 30 && code <= 37)
        m_foreground = kAnsiColour[code - 30];
    else if (code >= 40 && code <= 47)
        m_background = kAnsiColour[code - 40];
    else if (code >= 90 && code <= 97)
        m_foreground = kAnsiColour[code - 90] + 8;
    else if (code >= 100 && code <= 107)
        m_background = kAnsiColour[code - 100] + 8;
    else if (code == 39 || code == 99)
        m_foreground = -1;
    else if (code == 49 || code == 109)
        m_background = -1;
    else if (code == 0)
        reset();
    else if (code == 1)
        m_bold = true;
    else if (code == 22)
        m_bold = false;
    else if (code == 4)
        m_underline = true;
    else if (code == 21 || code == 24)
        m_underline = false;
    else if (code == 7)
        m_reverse = true;
    else if (code == 27)
        m_reverse = false;
    else if (code == 8)
        m_invisible = true;
    else if (code == 28)
        m_invisible = false;
    return 0;
}

uint8_t TerminalRendition::attribute() const {
    int foreground = m_foreground < 0 ? foregroundOf(m_defaultAttribute) : m_foreground;
    int background = m_background < 0 ? backgroundOf(m_defaultAttribute) : m_background;
    if (m_bold) foreground |= 0x08;
    // This comes after bold, so hidden text matches the background even when bold is set.
    if (m_invisible) foreground = background;
    // The swap comes last, so bold reversed text gets the bright colour as its background.
    return m_reverse ? makeAttribute(background, foreground)
                     : makeAttribute(foreground, background);
}
