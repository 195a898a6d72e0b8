#pragma once

#include "syntax/CSyntaxElement.h"
#include "syntax/WordCollection.h"

// Keywords in one colour ("words"), compared exactly or, with option i,
// without case.
class SyntaxWordList : public CSyntaxElement {
public:
    SyntaxWordList(uint8_t colour, bool ignoreCase)
        : CSyntaxElement(colour), m_words(ignoreCase), m_ignoreCase(ignoreCase) {}

    // Adds the words of `text`, separated by spaces or tabs.
    void addWords(const Westring& text);
    // Whether the `length` characters at word are one of the words.
    bool contains(const wchar_t* word, int length) const;

private:
    WordCollection m_words;
    // What the words begin with: most words of a text are no keyword and
    // most of those are told by their first character without a search.
    StartCharacters m_firstCharacters;
    int m_longest = 0;
    bool m_ignoreCase;
};
