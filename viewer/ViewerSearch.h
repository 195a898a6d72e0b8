#pragma once

#include <cstdint>

class FileViewer;
struct SearchSettings;

// The viewer's search, goto line and goto offset commands on one viewer.
class ViewerSearch {
public:
    explicit ViewerSearch(FileViewer& viewer) : m_viewer(viewer) {}

    enum class Direction { kAsSet, kForward, kReverse };
    // F7, "/" and "?": asks for the text and options, then searches.
    void ask(Direction direction);
    // Shift-F7 (opposite false) and Alt-F7 (opposite true).
    void repeat(bool opposite);
    void gotoLine();
    void gotoOffset();

    // Searches with the shared settings from the search position; shows
    // the match, or says "String not found". Returns the match offset, -1
    // when none, -2 when interrupted by Break.
    int64_t run(bool repeated, bool opposite);

private:
    int64_t startOffset(bool repeated, bool reverse);
    int64_t find(const SearchSettings& search, int64_t start, bool reverse, int64_t& end);
    bool byteMode() const;
    int64_t stepPastMatch(int64_t position, bool reverse);

    FileViewer& m_viewer;
};
