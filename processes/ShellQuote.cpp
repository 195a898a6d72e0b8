/*
 * Wraps text in single quotes, closing and reopening around each quote: it's becomes 'it'\''s'.
 */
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

Westring ShellQuote::asArgument(const Westring& name) {
    // "-x" becomes "./-x"; other names pass unchanged.
    return name[0] == L'-' ? L"./" + name : name;
}
