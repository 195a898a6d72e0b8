#include "app/ShellWord.h"

#include "processes/ShellQuote.h"

#include <cwchar>

bool ShellWord::isPlain(wchar_t c) {
    if ((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'))
        return true;
    if (c >= 0x80 && c != 0xA0) return true;
    return std::wcschr(L"_-+./,:@%=", c) != nullptr && c != 0;
}

// A name that starts with "-" gets "./": quotes would not stop a program
// from reading it as an option.
Westring ShellWord::quote(const Westring& text) {
    const Westring word = ShellQuote::asArgument(text);
    bool plain = !word.empty();
    for (int i = 0; plain && i < word.length(); ++i)
        plain = isPlain(word[i]);
    return plain ? word : ShellQuote::quote(word);
}
