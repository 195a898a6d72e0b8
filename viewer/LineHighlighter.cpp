/*
 * Colours lines in any order by carrying one colouring state through the file. seek moves that
 * state to a line start, from a recent line-start state, from the current position, from the
 * nearest checkpoint, or from the start state at the text start, colouring the lines between.
 * advance then colours the line and records states for later seeks.
 */
#include "viewer/LineHighlighter.h"

#include "viewer/ViewerLines.h"

LineHighlighter::LineHighlighter(std::unique_ptr<LineColourer> colourer, int64_t textStart)
    : m_colourer(std::move(colourer)), m_textStart(textStart) {}

void LineHighlighter::reset() {
    m_checkpoints.clear();
    m_recent.clear();
    m_state.reset();
    m_position = -1;
}

void LineHighlighter::advance(const wchar_t* text, int length, uint8_t* attributes,
                              int64_t next) {
    rememberLineStart();
    m_colourer->colourLine(text, length, *m_state, attributes);
    m_position = next;
    m_checkpoints.store(m_position, *m_state);
}

void LineHighlighter::rememberLineStart() {
    // Past the limit, whichever of the lowest and highest keys lies farther from the position is
    // dropped: at 5000 with keys 100 and 9000, 100 is 4900 away against 4000, so 100 goes.
    m_recent[m_position] = m_state->clone();
    if (m_recent.size() <= kRecentLines) return;
    const auto first = m_recent.begin();
    const auto last = std::prev(m_recent.end());
    m_recent.erase(m_position - first->first > last->first - m_position ? first : last);
}

void LineHighlighter::seek(ViewerLines& lines, int64_t lineStart) {
    // The state already applies at lineStart, so nothing needs reading.
    if (m_state && m_position == lineStart) return;
    const auto recent = m_recent.find(lineStart);
    if (recent != m_recent.end()) {
        m_state = recent->second->clone();
        m_position = lineStart;
        return;
    }
    int64_t from = lineStart;
    // from is passed here and then serves below as the position of the saved state.
    const ColourState* saved = m_checkpoints.atOrBefore(from);
    // Going on from where the last line left off beats a checkpoint further
    // back.
    const bool continueHere = m_state && m_position < lineStart && (!saved || m_position > from);
    if (!continueHere) {
        if (saved) {
            m_state = saved->clone();
            m_position = from;
        } else {
            m_state = m_colourer->startState();
            m_position = m_textStart;
            // The fresh start state is stored as a checkpoint at the text start, so later seeks
            // find one there.
            m_checkpoints.store(m_position, *m_state);
        }
    }
    while (m_position < lineStart) {
        const int64_t next = lines.read(m_position, m_text);
        // A read that does not move forward ends the catch-up, leaving the state short of
        // lineStart.
        if (next <= m_position) break;
        m_attributes.resize(m_text.size() + 1);
        advance(m_text.data(), static_cast<int>(m_text.size()), m_attributes.data(), next);
    }
}

void LineHighlighter::colour(ViewerLines& lines, int64_t lineStart, int64_t next,
                             const wchar_t* text, int length, uint8_t* attributes) {
    // seek makes the state apply at lineStart; advance then colours this line and leaves the state
    // at next.
    seek(lines, lineStart);
    advance(text, length, attributes, next);
}
