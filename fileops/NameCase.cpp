/*
 * Converts the letter case of file names. The name splits at its last dot so that the name part
 * and the extension, dot included, take separate modes. Mixed case capitalises each word, with
 * special handling after apostrophes.
 */
#include "fileops/NameCase.h"

#include <cwctype>

namespace {

bool isLetter(wchar_t c) {
    return std::iswalpha(wint_t(c));
}

// Whether the letters after the apostrophe at `at` start a new word.
bool wordAfterApostrophe(const Westring& text, int at) {
    // Counts the letters right after the apostrophe. For "o'abc" with at = 1 the scan stops at end
    // = 5, giving 3 letters and a new word. For "we'll" it gives 2 letters, "ll", so there is no
    // new word. For "o'a" it gives 1 letter and no new word.
    int end = at + 1;
    while (end < text.length() && isLetter(text[end]))
        ++end;
    const int letters = end - at - 1;
    if (letters <= 1) return false;
    return !(letters == 2 && std::towlower(wint_t(text[at + 1])) == L'l' &&
             std::towlower(wint_t(text[at + 2])) == L'l');
}

} // namespace

Westring NameCase::mixed(const Westring& text) {
    Westring out = text;
    bool wordStart = true;
    bool capitalBefore = false; // the character before was a letter made capital
    for (int i = 0; i < out.length(); ++i) {
        const wchar_t c = out[i];
        if (isLetter(c)) {
            out[i] = wchar_t(wordStart ? std::towupper(wint_t(c)) : std::towlower(wint_t(c)));
            capitalBefore = wordStart;
            wordStart = false;
            continue;
        }
        // After a digit the next letter stays lower case, so "2nd" is kept. After an apostrophe, a
        // word starts only following a capital and when wordAfterApostrophe agrees. Any other
        // character, such as a space, dot or dash, starts a word.
        if (std::iswdigit(wint_t(c)))
            wordStart = false;
        else if (c == L'\'')
            wordStart = capitalBefore && wordAfterApostrophe(out, i);
        else
            wordStart = true;
        capitalBefore = false;
    }
    return out;
}

Westring NameCase::apply(const Westring& text, char mode) {
    Westring out = text;
    switch (mode) {
    case 'l':
        return out.toLower();
    case 'u':
        return out.toUpper();
    case 'm':
        return mixed(text);
    default:
        return out;
    }
}

Westring NameCase::convert(const Westring& name, char nameMode, char extensionMode) {
    // With no dot the whole name takes nameMode. "a.tar.gz" splits into "a.tar" and ".gz".
    // ".profile" gives an empty name part, and the whole name takes extensionMode.
    const int dot = name.findLast(L'.');
    if (dot < 0) return apply(name, nameMode);
    return apply(name.left(dot), nameMode) + apply(name.substr(dot), extensionMode);
}
