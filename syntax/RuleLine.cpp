/*
 * Takes one rules-file line apart into keyword, context list, options, colour field and value. It
 * splits at the first colon, then at the next colon, then at a slash and at parentheses; hasOption
 * then checks single option letters without case.
 */
#include "syntax/RuleLine.h"

#include "foundation/Wildcard.h"

#include <cctype>

Estring RuleLine::trimmed(const Estring& text) {
    int start = 0, end = text.length();
    while (start < end && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(start, end - start);
}

bool RuleLine::parse(const Estring& line) {
    const int colon = line.find(':');
    if (colon < 0) return false;
    Estring left = trimmed(line.left(colon));
    const Estring rest = line.substr(colon + 1);
    const int second = rest.find(':');
    colourField = trimmed(second < 0 ? rest : rest.left(second));
    // The value keeps its spaces: a start text may begin with one.
    value = second < 0 ? Westring() : Westring::fromUtf8(rest.substr(second + 1));

    const int slash = left.find('/');
    // Options are everything after the first slash, untrimmed; hasOption looks at them one
    // character at a time, so spaces among them do no harm.
    options = slash < 0 ? Estring() : left.substr(slash + 1);
    if (slash >= 0) left = trimmed(left.left(slash));
    hasContexts = Wildcard::match("*(*)", left.c_str());
    if (hasContexts) {
        const int open = left.find('(');
        // For "keywords(a,b)" the length is 13 and "(" is at 8, so substr(9, 13 - 8 - 2) gives
        // "a,b". Truncating at "(" leaves the name.
        contexts = Westring::fromUtf8(left.substr(open + 1, left.length() - open - 2));
        left.truncate(open);
    }
    keyword = trimmed(left);
    return true;
}

bool RuleLine::hasOption(char letter) const {
    for (int i = 0; i < options.length(); ++i)
        if (std::tolower(static_cast<unsigned char>(options[i])) == letter) return true;
    return false;
}
