/*
 * Builds shell command lines from archiver templates. resolveProgram swaps the first word for a
 * found program path, and build fills %a and %f. nameEntry turns a panel entry into a command word
 * or a list-file line. Every inserted name passes through quoted(), which defers to the quote hook
 * when one is set.
 */
#include "archives/ArchiverCommand.h"

#include "archives/ArchiveHooks.h"

namespace {

Westring quoted(const Westring& text) {
    if (archiveHooks().quote) return archiveHooks().quote(text);
    // Single quotes, each "'" as '\'' (the same rule, for tools without the
    // runner).
    Westring out = L"'";
    for (int i = 0; i < text.length(); ++i)
        out += text[i] == L'\'' ? Westring(L"'\\''") : Westring(Westring() + text[i]);
    return out + L"'";
}

// The names Debian gives the programs of the default templates: "7z" is
// "7zz" in the 7zip package (and "7za" in p7zip's), "lha" the extractor
// "lhasa".
struct OtherName {
    const wchar_t* program;
    const wchar_t* other;
};
const OtherName kOtherNames[] = {{L"7z", L"7zz"}, {L"7z", L"7za"}, {L"lha", L"lhasa"}};

Westring findProgram(const Westring& program) {
    Westring found = archiveHooks().findProgram(program);
    // Alternatives are tried only while nothing is found and in table order, so 7zz wins over 7za.
    for (const OtherName& name : kOtherNames)
        if (found.empty() && program == name.program)
            found = archiveHooks().findProgram(name.other);
    return found;
}

} // namespace

Westring ArchiverCommand::word(const Westring& text) {
    // Example: -x becomes './-x', which no program parses as an option.
    return quoted(text[0] == L'-' ? Westring(L"./") + text : text);
}

Westring ArchiverCommand::resolveProgram(const Westring& templateText) {
    int blank = templateText.find(L' ');
    Westring program = blank < 0 ? templateText : templateText.left(blank);
    if (program.empty() || !archiveHooks().findProgram) return templateText;
    Westring found = findProgram(program);
    if (found.empty()) return templateText;
    return quoted(found) + (blank < 0 ? Westring() : templateText.substr(blank));
}

wchar_t ArchiverCommand::quoteAt(const Westring& text, int position) {
    wchar_t open = 0;
    for (int i = 0; i < position; ++i) {
        wchar_t c = text[i];
        if (open == L'\'') {
            if (c == L'\'') open = 0;
        } else if (c == L'\\') {
            ++i;
        } else if (c == L'"' || (c == L'\'' && open == 0)) {
            open = open == c ? 0 : (open ? open : c);
        }
    }
    return open;
}

Westring ArchiverCommand::insert(const Westring& line, int at, const Westring& words) {
    wchar_t open = quoteAt(line, at);
    // With the single-quote rule, template x '-o%a' and archive /p give x '-o''/p''', which the
    // shell reads as -o/p.
    Westring middle = open ? Westring() + open + words + open : words;
    return line.left(at) + middle + line.substr(at + 2);
}

Westring ArchiverCommand::build(const Westring& templateText, const Westring& archive,
                                const Westring& fileList) {
    Westring line = templateText;
    int at = line.find(L"%a");
    if (at >= 0)
        line = insert(line, at, quoted(archive));
    else
        line += Westring(L" ") + quoted(archive);
    at = line.find(L"%f");
    if (at >= 0)
        line = insert(line, at, fileList);
    else if (!fileList.empty())
        line += Westring(L" ") + fileList;
    return line;
}

Westring ArchiverCommand::nameEntry(const Westring& name, bool directory, const Westring& base,
                                    const Estring& directorySpec, bool forListFile,
                                    bool unixPaths) {
    Westring path = base;
    // Backslashes in the base become slashes; the name itself is left as it is.
    if (unixPaths)
        for (int i = 0; i < path.length(); ++i)
            if (path[i] == L'\\') path[i] = L'/';
    path += name;
    Westring named = forListFile ? path : word(path);
    if (!directory) return named;
    Westring out;
    for (int i = 0; i < directorySpec.length(); ++i) {
        char c = directorySpec[i];
        if (c == '!')
            out += named;
        else if (c == ' ')
            out += forListFile ? L'\n' : L' ';
        else
            out += c;
    }
    return out;
}
