#include "app/ShellWord.h"

#include "processes/ShellQuote.h"

#include <cwchar>

bool ShellWord::isPlain(wchar_t c) {
    if ((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'))
        return true;
    if (c >= 0x80 && c != 0xA0) return true;
    return std::wcschr(L"_-+./,:@%=", c) != nullptr && c != 0;
}

Westring ShellWord::quote(const Westring& text) {
    bool plain = !text.empty() && text[0] != L'-';
    for (int i = 0; plain && i < text.length(); ++i)
        plain = isPlain(text[i]);
    return plain ? text : ShellQuote::quote(text);
}
