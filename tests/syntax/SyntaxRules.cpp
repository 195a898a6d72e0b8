/*
 * Loads highlighting rules from text written to a temporary file and turns the colours a line gets
 * into one letter per character. reload records each load error through a callback. colour passes
 * one context stack through the lines in order, so state opened on one line carries into the next.
 */
#include "SyntaxRules.h"

#include "syntax/SyntaxLineScanner.h"

namespace test {

SyntaxRules::SyntaxRules(const std::string& rules, const std::string& fileName) {
    m_dir.write("syntax.ini", rules);
    reload(fileName);
}

bool SyntaxRules::reload(const std::string& fileName) {
    // Errors from an earlier load would otherwise stay in the list.
    m_errors.clear();
    m_matched = m_highlighter.load(Westring::fromUtf8((m_dir / "syntax.ini").c_str()),
                                   Westring::fromUtf8(fileName.c_str()), kDefault,
                                   [this](int error, const Westring& path) {
                                       m_errors.emplace_back(error, path.toUtf8().c_str());
                                   });
    return m_matched;
}

char SyntaxRules::letterOf(uint8_t attribute) {
    static const char letters[] = "kbgcrmy.KBGCRMYW";
    // Only the low four bits, the foreground colour, pick the letter, so kDefault (0x17) gives
    // index 7.
    return letters[attribute & 0x0F];
}

std::string SyntaxRules::colourLine(CContextStack& state, const std::wstring& line) {
    std::vector<uint8_t> attributes(line.size() + 1, 0xFF);
    SyntaxLineScanner::colourLine(state, line.c_str(), static_cast<int>(line.size()),
                                  attributes.data(), kDefault);
    std::string picture;
    for (size_t i = 0; i < line.size(); ++i)
        picture += letterOf(attributes[i]);
    return picture;
}

std::vector<std::string> SyntaxRules::colour(const std::vector<std::wstring>& lines) {
    CContextStack state = m_highlighter.startState();
    std::vector<std::string> pictures;
    for (const auto& line : lines)
        pictures.push_back(colourLine(state, line));
    return pictures;
}

} // namespace test
