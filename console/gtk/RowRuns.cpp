/*
 * Turns a row of cells into UTF-8 text and attribute runs. build walks the cells once: it appends
 * each cell's character through appendChar, and closes a run through closeRun whenever endsRun
 * reports a change. Each run starts at the cell and byte where the previous one ended, and every
 * build first clears all three buffers.
 */
#include "console/gtk/RowRuns.h"

namespace {

// Characters Pango cannot take (0, surrogates, beyond Unicode) would make the
// whole row invalid UTF-8; they are drawn as the replacement character.
uint32_t displayable(uint32_t ch) {
    // Zero becomes a plain space, not the replacement character.
    if (ch == 0) return ' ';
    if ((ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF) return 0xFFFD;
    return ch;
}

bool endsRun(const Cell& cell, uint8_t runAttribute) {
    const uint8_t attribute = cell.attr;
    const uint32_t ch = characterOf(cell.ch);
    // Blanks and continuation cells show only their background, so a foreground change alone keeps
    // the run going; the comparison is with the run's first attribute, not the previous cell's.
    if (ch == ' ' || isContinuationCell(cell.ch))
        return backgroundOf(attribute) != backgroundOf(runAttribute);
    return attribute != runAttribute;
}

} // namespace

void RowRuns::appendChar(uint32_t ch) {
    ch = displayable(ch);
    // UTF-8 by code point range; e.g. U+00E9 takes the two-byte branch: 0xC0|(0xE9>>6)=0xC3, then
    // 0x80|(0xE9&0x3F)=0xA9.
    if (ch < 0x80) {
        m_text += static_cast<char>(ch);
    } else if (ch < 0x800) {
        m_text += static_cast<char>(0xC0 | (ch >> 6));
        m_text += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        m_text += static_cast<char>(0xE0 | (ch >> 12));
        m_text += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        m_text += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        m_text += static_cast<char>(0xF0 | (ch >> 18));
        m_text += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        m_text += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        m_text += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

void RowRuns::closeRun(Run& run, int endCell) {
    run.endCell = endCell;
    run.endByte = static_cast<unsigned>(m_text.size());
    m_runs.push_back(run);
}

void RowRuns::build(const Cell* cells, int count) {
    m_text.clear();
    m_runs.clear();
    m_twoCell.clear();
    // A zero or negative count leaves the text, the runs and the two-cell list empty.
    if (count <= 0) return;
    Run run{0, 0, 0, 0, cells[0].attr};
    for (int i = 0; i < count; ++i) {
        const Cell cell = cells[i];
        if (i > 0 && endsRun(cell, run.attribute)) {
            closeRun(run, i);
            run = Run{i, 0, run.endByte, 0, cell.attr};
        }
        // The lead cell of a wide character also becomes a blank, recorded in m_twoCell for the
        // painter, so every cell stays exactly one space in the text.
        if (isContinuationCell(cell.ch)) {
            appendChar(' ');
        } else if (i + 1 < count && isContinuationCell(cells[i + 1].ch)) {
            m_twoCell.push_back(TwoCell{i, characterOf(cell.ch), cell.attr});
            appendChar(' ');
        } else {
            appendChar(characterOf(cell.ch));
        }
    }
    // The last run always closes at count, so a non-empty row yields at least one run.
    closeRun(run, count);
}
