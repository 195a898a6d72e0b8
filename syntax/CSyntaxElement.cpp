/*
 * Supplies the base rule behaviour: no start or end ever matches, and activity is checked against
 * the context set. It also holds the text matcher the region subclasses share.
 */
#include "syntax/CSyntaxElement.h"

#include "foundation/CaseTable.h"

int CSyntaxElement::startMatches(const wchar_t*, int, int) const {
    return 0;
}

int CSyntaxElement::endMatches(const wchar_t*, int, int) const {
    return 0;
}

bool CSyntaxElement::isActive(const CSyntaxElement* region) const {
    return region ? m_contexts.contains(region->name()) : m_contexts.atTopLevel();
}

int CSyntaxElement::matchText(const wchar_t* line, int pos, int length, const Westring& text,
                              bool ignoreCase) {
    const int n = text.length();
    // Also keeps reads inside the line: a text longer than what is left after pos cannot match.
    if (n == 0 || n > length - pos) return 0;
    for (int i = 0; i < n; ++i) {
        const wchar_t a = line[pos + i], b = text[i];
        if (a != b && (!ignoreCase || CaseTable::upper(a) != CaseTable::upper(b))) return 0;
    }
    return n;
}
