#pragma once

#include "editor/TextPosition.h"
#include "foundation/Westring.h"

#include <functional>

namespace VNEditor {

class TextBuffer;

// Finds a text in the lines, line by line from a position: forward from
// that column to the end of its line and then each following line from its
// start; in reverse from that column back to the line start and then each
// earlier line from its end. Matches never cross a line end.
class TextSearch {
public:
    struct Options {
        bool caseSensitive = false;
        bool reverse = false;
        bool wholeWord = false;
    };
    // Polled between lines; returning true stops the search (not found).
    using StopCheck = std::function<bool()>;

    // A match starting at or after `from` (reverse: at or before it).
    static bool find(const TextBuffer& text, const Westring& pattern, TextPosition from,
                     const Options& options, TextPosition& found, const StopCheck& stop = nullptr);
    // The place one character after (reverse: before) `at` where a search
    // that must not find `at` again starts; false when the text ends there.
    static bool step(const TextBuffer& text, TextPosition& at, bool reverse);

private:
    static bool matchesAt(const wchar_t* line, int length, int column, const Westring& pattern,
                          const Options& options);
};

} // namespace VNEditor
