#pragma once

#include "foundation/Westring.h"

#include <memory>
#include <vector>

// Follows a command template character by character as the shell will read
// it, so that a name inserted at any place can be quoted to stay one literal
// word there. It knows the places where the shell's quoting changes:
// outside any quote, '...', "...", after a backslash, inside $(...) and
// (...) and `...` (where quoting starts afresh), and a quoted word after
// "-c" or "eval", which is a script that a second shell reads again: a name
// inserted there is quoted for that shell, and the result once more for
// this one.
//
// Template text is given to see(); insert() gives the quoted form of a
// name for the current place. What insert() returns always leaves the
// shell in the state it was in, except that a pending backslash is used up.
class ShellQuoteState {
public:
    ShellQuoteState();
    ~ShellQuoteState();

    void see(wchar_t c);
    Westring insert(const Westring& text);

private:
    enum Frame { kPlain, kSingle, kDouble, kBacktick };

    void seeInScript(wchar_t c);
    void seePlain(wchar_t c);
    void seeDouble(wchar_t c);
    void seeBacktick(wchar_t c);
    void push(Frame frame);
    void pop();
    void endWord();
    static bool startsScript(const Westring& word);
    Westring ownWord(const Westring& text) const;
    static Westring forScriptQuote(const Westring& word, Frame quote);

    std::vector<Frame> m_frames;
    bool m_escaped = false;
    wchar_t m_previous = 0;
    // The unquoted words of the innermost plain frame, to find "-c".
    Westring m_word;
    Westring m_lastWord;
    // The script being read inside a quote (m_scriptQuote) after "-c".
    std::unique_ptr<ShellQuoteState> m_script;
    Frame m_scriptQuote = kSingle;
};
