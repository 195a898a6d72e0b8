#include "processes/ShellQuote.h"

Westring ShellQuote::quote(const Westring& text) {
    Westring out = L"'";
    for (int i = 0; i < text.length(); ++i) {
        if (text[i] == L'\'')
            out += L"'\\''";
        else
            out += text[i];
    }
    out += L'\'';
    return out;
}

Westring ShellQuote::quoteInside(const Westring& text, wchar_t quoteChar) {
    if (quoteChar == 0) return quote(text);
    Westring out;
    out += quoteChar;
    out += quote(text);
    out += quoteChar;
    return out;
}
