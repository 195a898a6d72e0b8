#pragma once

#include "syntax/CSyntaxElement.h"
#include "syntax/WordCollection.h"

// Keywords in one colour ("words"), compared exactly or, with option i,
// without case.
class SyntaxWordList : public CSyntaxElement {
public:
    SyntaxWordList(uint8_t colour, bool ignoreCase) : CSyntaxElement(colour), m_words(ignoreCase) {}

    // Adds the words of `text`, separated by spaces or tabs.
    void addWords(const Westring& text);
    // Whether the `length` characters at word are one of the words.
    bool contains(const wchar_t* word, int length) const;

private:
    WordCollection m_words;
    int m_longest = 0;
};
