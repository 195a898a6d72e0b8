/*
 * Expands a command template into one command line. Expansion::run copies literal text through
 * expandVariables and hands each command character to macro, which picks the macro by the
 * character after it and inserts its value quoted by m_quotes for that place in the template. In
 * archive panels the file macros go through localCopy and chosenFiles, which take members out via
 * ArchiveMemberCopy and keep them in m_copies, so one member named twice in a line gets one path.
 * Any failure sets m_error, which ends run at once. The Context outlives the expansion and carries
 * the !i answer on to later expansions.
 */
#include "processes/CommandMacros.h"

#include "archives/ArchiveMemberCopy.h"
#include "foundation/FileNameCodec.h"
#include "panels/TPanel.h"
#include "processes/CommandExecutor.h"
#include "processes/ShellQuote.h"
#include "processes/ShellQuoteState.h"
#include "processes/TempList.h"
#include "shell/EnvironmentTable.h"

#include <cerrno>
#include <vector>

namespace {

// The room !l leaves for the whole line: names stop once the line would pass this many characters.
constexpr int kListLimit = 1000;

// Adds a "/" only when the panel path lacks one, so "/" plus "a" gives "/a", not "//a".
Westring pathOf(const TPanel& panel, const wchar_t* name) {
    Westring path = panel.path;
    if (!path.endsWith(L"/")) path += L'/';
    path += name;
    return path;
}

const entry* currentEntry(const TPanel* panel) {
    return panel ? panel->current() : nullptr;
}

Westring currentName(const CommandMacros::Context& c) {
    const entry* e = currentEntry(c.active);
    return e ? Westring(e->name()) : Westring();
}

class Expansion {
public:
    Expansion(CommandMacros::Context& context, CommandMacros::Mode mode)
        : m_c(context), m_mode(mode) {}

    int run(const Westring& text, Westring& out, bool* perFile);

private:
    // Index after the macro starting at text[i] (the command character).
    int macro(const Westring& text, int i, Westring& out);
    // A name or path as one word for the place in the template; one that
    // starts with "-" gets "./" so that no program reads it as an option.
    Westring word(const Westring& value) { return m_quotes.insert(ShellQuote::asArgument(value)); }
    // The name of an entry of the panel as a command should see it: the
    // local copy's path in an archive panel, else the name, or the full
    // path when `full`.
    Westring fileOf(TPanel* panel, const Westring& name, bool full);
    // The tagged (or else the current) entries' names or paths.
    std::vector<Westring> chosenFiles(TPanel* panel, bool fullPaths);
    bool copiesMembers(const TPanel* panel) const {
        return panel && panel->inArchive() && m_mode != CommandMacros::kScan;
    }
    Westring localCopy(TPanel& panel, const Westring& name);
    Westring directory(const TPanel* panel, bool finalSlash);
    Westring tagged(TPanel* panel, bool fullPaths, bool untag, int room);
    Westring listFile();
    int ask(const Westring& text, int i);

    CommandMacros::Context& m_c;
    CommandMacros::Mode m_mode;
    ShellQuoteState m_quotes;
    // The member copies this expansion made: the first file of a panel is
    // the panel's member copy (put back if the command changes it), others
    // are copies of their own.
    struct Copy {
        const TPanel* panel;
        Westring name;
        Westring path;
    };
    std::vector<Copy> m_copies;
    bool m_perFile = false;
    int m_error = 0;
    int m_length = 0;
};

// Only literal text gets "$NAME" expansion, so a "$" inside an inserted file name is never
// expanded. m_length keeps the line's length before each macro, which tagged uses to limit the
// line.
int Expansion::run(const Westring& text, Westring& out, bool* perFile) {
    out.clear();
    Westring literal;
    for (int i = 0; i < text.length();) {
        if (text[i] != m_c.commandChar) {
            m_quotes.see(text[i]);
            literal += text[i++];
            continue;
        }
        out += CommandMacros::expandVariables(literal);
        literal.clear();
        m_length = out.length();
        Westring value;
        i = macro(text, i, value);
        if (m_error) return m_error;
        out += value;
    }
    out += CommandMacros::expandVariables(literal);
    if (perFile) *perFile = m_perFile;
    return 0;
}

// The returned index is where scanning resumes. For "!lf" next is 'l' and after is 'f', so full
// paths are used and i + 3 is returned.
int Expansion::macro(const Westring& text, int i, Westring& out) {
    const wchar_t next = i + 1 < text.length() ? text[i + 1] : 0;
    const wchar_t after = i + 2 < text.length() ? text[i + 2] : 0;
    const entry* otherEntry = currentEntry(m_c.other);
    switch (next) {
    // The command character at the very end of the text means the current name.
    case 0:
        out = word(fileOf(m_c.active, currentName(m_c), false));
        return i + 1;
    case L'f':
        out = currentEntry(m_c.active) ? word(fileOf(m_c.active, currentName(m_c), true))
                                       : Westring();
        return i + 2;
    case L'F':
        out = otherEntry ? word(fileOf(m_c.other, Westring(otherEntry->name()), true)) : Westring();
        return i + 2;
    case L'l':
        // !l untags what it inserts, except in the scan, so the scan can count the tags later.
        out = tagged(m_c.active, after == L'f', m_mode != CommandMacros::kScan, kListLimit);
        return i + (after == L'f' ? 3 : 2);
    case L'L':
        // !L gives nothing when the other panel has no tags and never untags. Its room is
        // effectively unlimited.
        out = m_c.other && m_c.other->taggedCount > 0 ? tagged(m_c.other, true, false, 1 << 30)
                                                      : Westring();
        return i + (after == L'f' ? 3 : 2);
    case L'p':
    case L's':
        out = directory(m_c.active, next == L's');
        return i + 2;
    case L'P':
    case L'S':
        out = directory(m_c.other, next == L'S');
        return i + 2;
    case L'@':
        out = m_mode == CommandMacros::kScan ? Westring() : listFile();
        return i + 2;
    case L'i': {
        const int end = ask(text, i);
        if (!m_error) out = m_quotes.insert(m_c.answer); // text, not a name: no "./"
        return end;
    }
    case L't':
        m_perFile = true;
        // !tx gives the given name itself without its extension, with no local copy and no path.
        out = word(after == L'x' ? CommandMacros::withoutExtension(m_c.fileName)
                                 : fileOf(m_c.active, m_c.fileName, false));
        return i + (after == L'x' ? 3 : 2);
    case L'x':
        out = word(CommandMacros::withoutExtension(currentName(m_c)));
        return i + 2;
    case L'n':
        return i + 2;
    // For "!z" the current name is inserted and i + 1 returned, so the "z" is then read as literal
    // text.
    default:
        if (next == m_c.commandChar) {
            out = Westring() + m_c.commandChar;
            return i + 2;
        }
        out = word(fileOf(m_c.active, currentName(m_c), false)); // the next character stays
        return i + 1;
    }
}

Westring Expansion::fileOf(TPanel* panel, const Westring& name, bool full) {
    if (!panel || name.empty()) return name;
    if (copiesMembers(panel)) return localCopy(*panel, name);
    return full ? pathOf(*panel, name.c_str()) : name;
}

// The first plain file of a panel becomes the panel's member copy through localFile. Directories,
// and files after the panel already has a copy, go through localFiles. A missing or parent entry
// comes back as the name unchanged. A failed copy is recorded with an empty path as well as
// setting ECANCELED.
Westring Expansion::localCopy(TPanel& panel, const Westring& name) {
    bool panelHasCopy = false;
    for (const Copy& copy : m_copies) {
        if (copy.panel == &panel && copy.name.sameAs(name)) return copy.path;
        panelHasCopy = panelHasCopy || copy.panel == &panel;
    }
    const int index = panel.indexOf(name.c_str());
    const entry* e = index >= 0 ? panel.entries[index] : nullptr;
    if (!e || e->isParent()) return name;
    Westring path;
    if (!e->isDirectory() && !panelHasCopy) {
        path = ArchiveMemberCopy::localFile(panel, name);
    } else {
        std::vector<Westring> paths;
        if (ArchiveMemberCopy::localFiles(panel, {{name, e->isDirectory()}}, paths))
            path = paths.front();
    }
    // The user has been told why; the command does not run.
    if (path.empty()) m_error = ECANCELED;
    m_copies.push_back({&panel, name, path});
    return path;
}

// The tagged entries when any are tagged, else only the current one. Parent entries are skipped
// only where members are copied. A single plain member reuses localCopy, so it also becomes or
// finds the panel's member copy.
std::vector<Westring> Expansion::chosenFiles(TPanel* panel, bool fullPaths) {
    std::vector<Westring> files;
    std::vector<ArchiveMemberCopy::Member> members;
    for (int k = 0; k < panel->count; ++k) {
        const entry* e = panel->entries[k];
        if (panel->taggedCount > 0 ? !e->tagged : e != panel->current()) continue;
        if (e->isParent() && copiesMembers(panel)) continue;
        files.push_back(fullPaths ? pathOf(*panel, e->name()) : Westring(e->name()));
        members.push_back({Westring(e->name()), e->isDirectory()});
    }
    if (!copiesMembers(panel) || members.empty()) return files;
    if (members.size() == 1 && !members[0].directory) return {localCopy(*panel, members[0].name)};
    if (!ArchiveMemberCopy::localFiles(*panel, members, files)) m_error = ECANCELED;
    return files;
}

// An archive panel's directory exists only inside the archive: commands get
// the directory they run in, the one that holds the archive.
Westring Expansion::directory(const TPanel* panel, bool finalSlash) {
    if (!panel) return Westring();
    Westring path = panel->inArchive() ? CommandExecutor::workingDirectory(*panel) : panel->path;
    if (finalSlash && !path.endsWith(L"/")) path += L'/';
    return word(path);
}

Westring Expansion::tagged(TPanel* panel, bool fullPaths, bool untag, int room) {
    if (!panel) return Westring();
    const std::vector<Westring> files = chosenFiles(panel, fullPaths);
    Westring out;
    // With no tags the single current entry is returned, quoted. After an error, the first chosen
    // file is returned, if any.
    if (m_error || panel->taggedCount == 0) return files.empty() ? out : word(files.front());
    size_t next = 0;
    // Walks the entries in the same order and with the same skips as chosenFiles, so files[next]
    // belongs to entry e.
    for (int k = 0; k < panel->count && next < files.size(); ++k) {
        entry* e = panel->entries[k];
        if (!e->tagged || (e->isParent() && copiesMembers(panel))) continue;
        const Westring name = word(files[next++]);
        // The first name always goes in. For example, with m_length 990 and out "a b", a
        // 10-character name needs 990 + 3 + 1 + 10 = 1004 > 1000, so it and all later entries stay
        // tagged.
        if (!out.empty() && m_length + out.length() + 1 + name.length() > room) break;
        if (!out.empty()) out += L' ';
        out += name;
        if (untag) e->tagged = 0;
    }
    if (untag) panel->recountTags();
    return out;
}

// The list holds the chosen names, not full paths. TempList::write's error becomes the expansion's
// error.
Westring Expansion::listFile() {
    if (!m_c.active) return Westring();
    const std::vector<Westring> names = chosenFiles(m_c.active, false);
    if (m_error) return Westring();
    Westring path;
    m_error = TempList::write(names, path);
    return m_error ? Westring() : word(path);
}

// !i or !i"prompt": asked once per command line; the answer is inserted
// quoted.
int Expansion::ask(const Westring& text, int i) {
    // An unclosed quote leaves the prompt "?" and the quote as literal text. !i"" gives an empty
    // prompt.
    int end = i + 2;
    Westring prompt = L"?";
    if (end < text.length() && text[end] == L'"') {
        const int close = text.find(L"\"", end + 1);
        if (close > end) {
            prompt = text.substr(end + 1, close - end - 1);
            end = close + 1;
        }
    }
    // Asked only once per Context. Later !i in this or later expansions reuse the answer.
    if (!m_c.haveAnswer) {
        if (!m_c.ask || !m_c.ask(prompt, m_c.answer)) {
            m_error = ECANCELED;
            return end;
        }
        m_c.haveAnswer = true;
    }
    return end;
}

} // namespace

int CommandMacros::expand(const Westring& templateText, Context& context, Mode mode, Westring& out,
                          bool* perFile) {
    Westring text = templateText;
    // For example, "vim" becomes "vim !" and so ends with the current name. An empty template
    // becomes "!".
    if (mode == kAssociation && text.find(context.commandChar) < 0)
        text +=
            text.empty() ? Westring() + context.commandChar : Westring(L" ") + context.commandChar;
    Expansion expansion(context, mode);
    return expansion.run(text, out, perFile);
}

Westring CommandMacros::expandVariables(const Westring& text) {
    Westring out;
    for (int i = 0; i < text.length();) {
        if (text[i] != L'$') {
            out += text[i++];
            continue;
        }
        int end = i + 1;
        // The name ends at a blank, "$" or "/", so "$HOME/x" looks up HOME and keeps "/x".
        while (end < text.length() && text[end] != L' ' && text[end] != L'$' && text[end] != L'/')
            ++end;
        const Westring name = text.substr(i + 1, end - i - 1);
        const char* value = name.empty()
                                ? nullptr
                                : sessionEnvironment().lookup(FileNameCodec::toBytes(name).c_str());
        // An unknown name, or a lone "$", is copied as written. A "$" ending it then starts the
        // next name.
        if (!value) {
            out += text.substr(i, end - i);
            i = end;
            continue;
        }
        out += Westring::fromUtf8(value);
        // A "$" that ends a known name is consumed: "$A$B" gives A's value followed by the plain
        // text "B".
        i = end < text.length() && text[end] == L'$' ? end + 1 : end;
    }
    return out;
}

Westring CommandMacros::withoutExtension(const Westring& name) {
    const int dot = name.findLast(L'.');
    // Requiring dot > 0 keeps ".bashrc" whole. "a.tar.gz" becomes "a.tar".
    return dot > 0 ? name.left(dot) : name;
}
