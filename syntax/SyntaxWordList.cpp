/*
 * Splits keyword text into a sorted word set and answers lookups. The length of the longest word
 * and a set of first characters let most lookups end without a search.
 */
#include "syntax/SyntaxWordList.h"

#include <cwchar>

void SyntaxWordList::addWords(const Westring& text) {
    int i = 0;
    const int n = text.length();
    while (i < n) {
        while (i < n && (text[i] == L' ' || text[i] == L'\t'))
            ++i;
        const int start = i;
        while (i < n && text[i] != L' ' && text[i] != L'\t')
            ++i;
        // Only trailing blanks remain, so there are no more words.
        if (i == start) break;
        auto* word = new Westring(text.c_str() + start, i - start);
        // A nonzero result from insert means the word is already present; the duplicate is freed
        // and neither the longest length nor the start set changes.
        if (m_words.insert(word) != 0) {
            delete word;
            continue;
        }
        if (i - start > m_longest) m_longest = i - start;
        m_firstCharacters.add(*word, m_ignoreCase);
    }
}

bool SyntaxWordList::contains(const wchar_t* word, int length) const {
    // No word is longer than the longest one; a longer run needs no copy.
    if (length > m_longest || length <= 0 || !m_firstCharacters.mayStart(word[0])) return false;
    wchar_t key[1025];
    // Runs of 1025 characters or more are never found, since key must hold the run plus its
    // terminator.
    if (length >= static_cast<int>(sizeof key / sizeof key[0])) return false;
    std::wmemcpy(key, word, static_cast<size_t>(length));
    key[length] = 0;
    int64_t index;
    return m_words.search(*key, index);
}
