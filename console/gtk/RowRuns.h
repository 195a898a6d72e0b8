#pragma once

#include "console/Cell.h"

#include <string>
#include <vector>

// One row of cells as UTF-8 text split into attribute runs, ready to become a
// Pango layout with one foreground and one background attribute per run.
//
// A space ends a run only when its background differs, since its foreground
// is invisible; any other cell ends the run when its attribute differs. So a
// panel row of coloured names separated by blanks stays a few runs long.
//
// Marks of the user screen's terminal: an underlined cell shows its
// character; a character two cells wide and its continuation cell are two
// blanks here, and the painter draws the character across both (twoCellCharacters()).
//
// Reused row after row by the painter to keep its buffers allocated.
class RowRuns {
public:
    struct Run {
        int startCell;      // offset in the row, inclusive
        int endCell;        // exclusive
        unsigned startByte; // in text(), inclusive
        unsigned endByte;   // exclusive
        uint8_t attribute;
    };

    // A character drawn across its own cell and the continuation cell after it.
    struct TwoCell {
        int cell;
        uint32_t ch;
        uint8_t attribute;
    };

    void build(const Cell* cells, int count);

    const std::string& text() const { return m_text; }
    const std::vector<Run>& runs() const { return m_runs; }
    const std::vector<TwoCell>& twoCellCharacters() const { return m_twoCell; }

private:
    void appendChar(uint32_t ch);
    void closeRun(Run& run, int endCell);

    std::string m_text;
    std::vector<Run> m_runs;
    std::vector<TwoCell> m_twoCell;
};
