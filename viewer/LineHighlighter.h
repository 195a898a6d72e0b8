#pragma once

#include "viewer/ColourCheckpointStore.h"
#include "viewer/LineColouring.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class ViewerLines;

// Colours the lines of a file read in any order: keeps the colouring state
// at the place it last reached and checkpoints of it every few kilobytes,
// and before colouring a line elsewhere re-reads the file from the nearest
// checkpoint before it. The states at the starts of the lines coloured last
// are kept too, so a line met again (the top row while scrolling, the rows
// above it while going up) costs one line and not a re-read.
class LineHighlighter {
public:
    LineHighlighter(std::unique_ptr<LineColourer> colourer, int64_t textStart);

    // Fills attributes for the line text read from lineStart, whose next
    // line starts at next.
    void colour(ViewerLines& lines, int64_t lineStart, int64_t next, const wchar_t* text,
                int length, uint8_t* attributes);
    // Forgets every state (the text decodes differently now).
    void reset();

private:
    void seek(ViewerLines& lines, int64_t lineStart);
    void advance(const wchar_t* text, int length, uint8_t* attributes, int64_t next);
    void rememberLineStart();

    std::unique_ptr<LineColourer> m_colourer;
    int64_t m_textStart;
    ColourCheckpointStore m_checkpoints;
    std::unique_ptr<ColourState> m_state;
    int64_t m_position = -1; // where m_state applies; -1: nowhere
    // States at recently coloured line starts, at most kRecentLines, those
    // farthest from the last coloured line going first.
    static constexpr size_t kRecentLines = 512;
    std::map<int64_t, std::unique_ptr<ColourState>> m_recent;
    std::vector<wchar_t> m_text;
    std::vector<uint8_t> m_attributes;
};
