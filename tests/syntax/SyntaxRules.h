#pragma once

#include "foundation/Westring.h"
#include "syntax/CSyntaxHighlighter.h"
#include "tests/support/TempDir.h"

#include <string>
#include <utility>
#include <vector>

namespace test {

// Rules read from a rules file written into a temporary directory, and a
// picture of the colours a line gets: one letter per character for the
// foreground colour ('.' the default white, 'r' red, 'g' green, 'y' yellow,
// 'c' cyan, 'm' magenta, 'b' blue, 'k' black; capitals for bright).
class SyntaxRules {
public:
    static constexpr uint8_t kDefault = 0x17; // white on blue

    explicit SyntaxRules(const std::string& rules, const std::string& fileName = "a.c");

    bool matched() const { return m_matched; }
    CSyntaxHighlighter& highlighter() { return m_highlighter; }
    const std::vector<std::pair<int, std::string>>& errors() const { return m_errors; }
    TempDir& dir() { return m_dir; }
    // Reads the rules file again for another file name.
    bool reload(const std::string& fileName);

    // The pictures of lines coloured in order from the file start.
    std::vector<std::string> colour(const std::vector<std::wstring>& lines);
    std::string colourLine(CContextStack& state, const std::wstring& line);

    static char letterOf(uint8_t attribute);

private:
    TempDir m_dir;
    CSyntaxHighlighter m_highlighter;
    std::vector<std::pair<int, std::string>> m_errors;
    bool m_matched = false;
};

} // namespace test
