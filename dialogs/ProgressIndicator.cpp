/*
 * Draws a one-row bar of m_width cells: full blocks for the done part and light shade for the
 * rest. The fraction is read through the pointer on every draw, so each redraw shows the latest
 * value.
 */
#include "dialogs/ProgressIndicator.h"

#include <vector>

#include "dialogs/Dialog.h"

ProgressIndicator::ProgressIndicator(Dialog* dialog, int x, int y, int width, const float* fraction)
    : DialogElement(dialog, x, y), m_width(width < 0 ? 0 : width), m_fraction(fraction) {
    setFocusable(false);
}

int ProgressIndicator::filledCells(int width, float fraction) {
    if (!(fraction > 0)) return 0; // also NaN
    if (fraction >= 1) return width;
    // Truncates: 0.55 of 10 cells gives 5 full cells.
    const int filled = static_cast<int>(static_cast<float>(width) * fraction);
    return filled < width ? filled : width;
}

void ProgressIndicator::draw() {
    const int filled = filledCells(m_width, *m_fraction);
    // The extra zero element ends the text for writeText.
    std::vector<wchar_t> bar(m_width + 1, 0);
    for (int i = 0; i < m_width; ++i)
        bar[i] = i < filled ? 0x2588 : 0x2591;
    dialog()->writeText(x(), y(), bar.data(), dialog()->attribute());
}
