#pragma once

namespace VNEditor {

// Which characters make up words for word movement, Ctrl-W and whole-word
// search: digits, letters, "_" and the letter-like signs of Latin-1, and
// the letters and digits of the rest of the range up to U+FFEE. Nothing
// below "0" is a word character.
class WordChars {
public:
    static bool isWordChar(wchar_t c);
};

} // namespace VNEditor
