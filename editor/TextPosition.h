#pragma once

namespace VNEditor {

// A place in the text: a line index and a character index in that line.
struct TextPosition {
    int line = 0;
    int column = 0;

    bool operator==(const TextPosition& o) const { return line == o.line && column == o.column; }
    bool operator!=(const TextPosition& o) const { return !(*this == o); }
    bool operator<(const TextPosition& o) const {
        return line < o.line || (line == o.line && column < o.column);
    }
    bool operator<=(const TextPosition& o) const { return !(o < *this); }
};

} // namespace VNEditor
