#include "processes/ShellQuoteState.h"

#include "processes/ShellQuote.h"

#include <cwchar>
#include <cwctype>

namespace {

bool endsWord(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\n' || c == L';' || c == L'&' || c == L'|' ||
           c == L'<' || c == L'>';
}

// The text of `...` is read twice: first "\\", "\`" and "\$" lose their
// backslash, then the rest is parsed as a command.
Westring forBacktick(const Westring& word) {
    Westring out;
    for (int i = 0; i < word.length(); ++i) {
        if (word[i] == L'\\' || word[i] == L'`' || word[i] == L'$') out += L'\\';
        out += word[i];
    }
    return out;
}

} // namespace

ShellQuoteState::ShellQuoteState() : m_frames{kPlain} {}
ShellQuoteState::~ShellQuoteState() = default;

void ShellQuoteState::push(Frame frame) {
    m_frames.push_back(frame);
    if (frame == kPlain) {
        m_word.clear();
        m_lastWord.clear();
    }
}

void ShellQuoteState::pop() {
    if (m_frames.size() > 1) m_frames.pop_back();
}

void ShellQuoteState::endWord() {
    if (!m_word.empty()) m_lastWord = m_word;
    m_word.clear();
}

// "sh -c", "bash -ec", "su -c", "eval": the next word is read as a script.
bool ShellQuoteState::startsScript(const Westring& word) {
    if (word.sameAs(L"eval")) return true;
    if (word.length() < 2 || word[0] != L'-' || word[word.length() - 1] != L'c') return false;
    for (int i = 1; i < word.length(); ++i)
        if (!std::iswalpha(static_cast<wint_t>(word[i]))) return false;
    return true;
}

void ShellQuoteState::see(wchar_t c) {
    if (m_script) {
        seeInScript(c);
        return;
    }
    if (m_escaped) {
        m_escaped = false;
        if (m_frames.back() == kPlain) m_word += c;
        m_previous = 0;
        return;
    }
    switch (m_frames.back()) {
    case kSingle:
        if (c == L'\'') pop();
        break;
    case kDouble:
        seeDouble(c);
        break;
    case kBacktick:
        seeBacktick(c);
        break;
    default:
        seePlain(c);
    }
    m_previous = c;
}

// The quoted script hands on the characters that this shell's quoting
// leaves: all of them inside '...', and inside "..." the text with the
// backslashes before $ ` " \ removed.
void ShellQuoteState::seeInScript(wchar_t c) {
    if (m_scriptQuote == kSingle) {
        if (c == L'\'') {
            m_script.reset();
            pop();
        } else {
            m_script->see(c);
        }
        return;
    }
    if (m_escaped) {
        m_escaped = false;
        if (!std::wcschr(L"$`\"\\", c) || c == 0) m_script->see(L'\\');
        m_script->see(c);
        return;
    }
    if (c == L'\\') {
        m_escaped = true;
    } else if (c == L'"') {
        m_script.reset();
        pop();
    } else {
        m_script->see(c);
    }
}

void ShellQuoteState::seePlain(wchar_t c) {
    if (c == L'\\') {
        m_escaped = true;
    } else if (c == L'\'' || c == L'"') {
        if (m_word.empty() && startsScript(m_lastWord)) {
            m_script = std::make_unique<ShellQuoteState>();
            m_scriptQuote = c == L'"' ? kDouble : kSingle;
        }
        m_word += c;
        push(c == L'"' ? kDouble : kSingle);
    } else if (c == L'`') {
        m_word += c;
        push(kBacktick);
    } else if (c == L'(') {
        push(kPlain); // $( ... ) or a subshell
    } else if (c == L')') {
        pop();
    } else if (endsWord(c)) {
        endWord();
    } else {
        m_word += c;
    }
}

void ShellQuoteState::seeDouble(wchar_t c) {
    if (c == L'\\')
        m_escaped = true;
    else if (c == L'"')
        pop();
    else if (c == L'`')
        push(kBacktick);
    else if (c == L'(' && m_previous == L'$')
        push(kPlain);
}

void ShellQuoteState::seeBacktick(wchar_t c) {
    if (c == L'\\')
        m_escaped = true;
    else if (c == L'`')
        pop();
    else if (c == L'\'')
        push(kSingle);
    else if (c == L'"')
        push(kDouble);
    else if (c == L'(')
        push(kPlain);
}

Westring ShellQuoteState::insert(const Westring& text) {
    if (m_script) {
        // A pending backslash of this shell first becomes a literal one for
        // the script, which then escapes a second one.
        const Westring prefix = m_escaped ? Westring(L"\\\\\\") : Westring();
        m_escaped = false;
        return prefix + forScriptQuote(m_script->insert(text), m_scriptQuote);
    }
    Westring word = ownWord(text);
    if (m_escaped) {
        // The template's backslash escapes one of ours, not the quote that
        // opens the name.
        word = (m_frames.back() == kBacktick ? Westring(L"\\\\\\") : Westring(L"\\")) + word;
        m_escaped = false;
    }
    return word;
}

Westring ShellQuoteState::ownWord(const Westring& text) const {
    const Westring quoted = ShellQuote::quote(text);
    Westring word;
    switch (m_frames.back()) {
    case kSingle:
        word = L"'" + quoted + L"'";
        break;
    case kDouble:
        word = L"\"" + quoted + L"\"";
        break;
    default:
        word = quoted;
    }
    for (auto frame = m_frames.rbegin(); frame != m_frames.rend(); ++frame)
        if (*frame == kBacktick) word = forBacktick(word);
    return word;
}

// The script's word as it must stand inside this shell's quote so that the
// script receives it unchanged.
Westring ShellQuoteState::forScriptQuote(const Westring& word, Frame quote) {
    Westring out;
    for (int i = 0; i < word.length(); ++i) {
        const wchar_t c = word[i];
        if (quote == kSingle && c == L'\'') {
            out += L"'\\''";
            continue;
        }
        if (quote == kDouble && std::wcschr(L"$`\"\\", c) && c != 0) out += L'\\';
        out += c;
    }
    return out;
}
