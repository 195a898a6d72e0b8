#pragma once

#include <cstdint>
#include <vector>

class TextFileReader;

// Line boundaries of a text file as the viewer sees them: a line ends at CR,
// LF, CR LF or LF CR. Lines longer than kMaxLineLength characters are cut
// into pieces of that length, so that a file without line ends cannot make
// the viewer hold it whole.
class ViewerLines {
public:
    static constexpr int kMaxLineLength = 1 << 20;

    explicit ViewerLines(TextFileReader& file) : m_file(file) {}

    // Reads the line starting at offset into text (without its line end) and
    // returns the offset after its line end; at the end of the file text is
    // empty and offset comes back.
    int64_t read(int64_t offset, std::vector<wchar_t>& text);
    // The offset after the line end of the line at offset.
    int64_t next(int64_t offset);
    // The start of the line before the one starting at offset (the text
    // start when there is none).
    int64_t previous(int64_t offset);
    // The start of the line that holds offset.
    int64_t startOf(int64_t offset);
    // True when no character starts at offset.
    bool atEnd(int64_t offset);

private:
    void skipLineEnd(int first);

    TextFileReader& m_file;
    std::vector<wchar_t> m_scratch;
};
