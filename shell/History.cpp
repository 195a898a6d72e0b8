/*
 * Keeps the command history, numbered lists of field values and a directory history, with the
 * newest entry last in each store. Commands and field values are mirrored in a history file. Each
 * file line is either a command or a list number, mark and value, and readLine tells them apart
 * with fieldListOf. The user's entries are appended to the file at once. loadHistories reads the
 * file under its lock and rewrites it compacted, and removeCommand rewrites it without one
 * command.
 */
#include "shell/History.h"

#include "shell/CommandCollection.h"
#include "shell/ProgramFiles.h"

#include <cwctype>
#include <vector>

namespace {

// Destroys every entry for which `matches` is true.
template <class Match> void removeWhere(History::Store& store, Match matches) {
    // Walking backwards keeps the indices not yet visited valid after a removal; at(i) positions
    // the store so that remove() deletes entry i.
    for (int32_t i = store.count() - 1; i >= 0; --i) {
        if (matches(*store.peek(i))) {
            store.at(i);
            store.remove();
        }
    }
}

Westring withoutLeadingSpace(const Westring& text) {
    int start = 0;
    // The loop stops at the string's terminating zero, so an all-blank text gives an empty
    // command.
    while (text[start] && iswspace(static_cast<wint_t>(text[start])))
        ++start;
    return start ? text.substr(start) : text;
}

// The list number of a field line: the digits before the mark, which stands
// in the second or third position. -1 for a command line, -2 for a field line
// whose number is not made of digits.
int fieldListOf(const Estring& line) {
    // A line whose first character is the mark has a mark index of -1 and is read as a command.
    int mark = line[0] && line[1] == History::kFieldMark              ? 1
               : line[0] && line[1] && line[2] == History::kFieldMark ? 2
                                                                      : -1;
    if (mark < 0) return -1;
    int number = 0;
    for (int i = 0; i < mark; ++i) {
        if (line[i] < '0' || line[i] > '9') return -2;
        number = number * 10 + (line[i] - '0');
    }
    return number;
}

// The file line of a command. A command whose second or third character is
// the field mark would read back as a field line; leading blanks are dropped
// from commands when they are read, so three of them put every mark out of
// reach.
Estring commandLine(const Westring& command) {
    Estring line = command.toUtf8();
    // For example, a one-character command followed by the mark is stored with three leading
    // blanks and reads back as the same command.
    if (fieldListOf(line) != -1) line = "   " + line;
    return line;
}

} // namespace

History& History::current() {
    static History history;
    return history;
}

void History::startUp(const ProgramFiles& files, int maxHist) {
    setFile(files.path(ProgramFiles::kHistory));
    setMaxCommands(maxHist);
    loadHistories();
    FieldHistory::setCurrent(this);
}

Estring History::fieldLine(int list, const Westring& value) {
    Estring line = Estring::format("%d%c", list, kFieldMark);
    line += value.toUtf8();
    return line;
}

void History::addCommand(const Westring& text, Source source, CommandCollection* seen) {
    Westring command = withoutLeadingSpace(text);
    if (command.empty()) return;
    // While loading, addIfNew returns true for a command seen for the first time, so the scan for
    // an earlier copy is skipped; any other call removes every case-insensitive copy before
    // appending.
    if (!seen || !seen->addIfNew(command))
        removeWhere(m_commands, [&](const Westring& entry) { return entry.sameAs(command); });
    m_commands.append(new Westring(command));
    // Only user entries are trimmed and written here; entries read from the file are trimmed once
    // after all lines are read.
    if (source == Source::kUser) {
        trimCommands();
        m_file.appendLine(commandLine(command));
    }
}

void History::addFieldValue(const Westring& value, int list, Source source) {
    if (!validList(list) || value.empty()) return;
    // Westring's == ignores letter case.
    removeWhere(m_fields[list], [&](const Westring& entry) { return entry == value; });
    m_fields[list].append(new Westring(value));
    if (source == Source::kUser) m_file.appendLine(fieldLine(list, value));
}

void History::addDirectory(const Westring& path) {
    if (path.empty()) return;
    removeWhere(m_directories, [&](const Westring& entry) { return entry.sameAs(path); });
    m_directories.append(new Westring(path));
    // Directories are capped at kMaxDirectories by dropping the oldest, and they are never written
    // to the file.
    while (m_directories.count() > kMaxDirectories) {
        m_directories.first();
        m_directories.remove();
    }
}

void History::dropNewestDirectory(const Westring& path) {
    const Westring* newest = m_directories.last();
    if (newest && newest->sameAs(path)) m_directories.remove();
}

void History::trimCommands() {
    while (m_commands.count() > m_maxCommands) {
        m_commands.first();
        m_commands.remove();
    }
}

void History::readLine(const Estring& line, CommandCollection& seen) {
    int list = fieldListOf(line);
    if (list == -1) {
        addCommand(Westring::fromUtf8(line), Source::kFile, &seen);
        return;
    }
    // fieldListOf already placed the mark at index 1 or 2 after digits, so find returns that mark;
    // field lines that fail validList are dropped.
    int mark = line.find(kFieldMark);
    if (validList(list))
        addFieldValue(Westring::fromUtf8(line.c_str() + mark + 1), list, Source::kFile);
}

void History::loadHistories() {
    CommandCollection seen;
    // Lines another instance appends meanwhile wait for the rewrite.
    FileLock held = m_file.lock();
    int error = m_file.readLines([&](const Estring& line) { readLine(line, seen); });
    // On a read error the file is left as it is rather than rewritten from a partial load.
    if (error) return;
    trimCommands();
    compactFile();
}

std::vector<Estring> History::compactedLines() const {
    std::vector<Estring> lines;
    for (int32_t i = 0; i < m_commands.count(); ++i)
        lines.push_back(commandLine(*m_commands.peek(i)));
    for (int list = 0; list < kFieldLists; ++list) {
        const Store& values = m_fields[list];
        // The file keeps only the newest kFieldEntriesKept values of each list, while memory keeps
        // all of them; with 5 more than that limit, the first 5 are left out.
        int32_t first = values.count() > kFieldEntriesKept ? values.count() - kFieldEntriesKept : 0;
        for (int32_t i = first; i < values.count(); ++i)
            lines.push_back(fieldLine(list, *values.peek(i)));
    }
    return lines;
}

void History::compactFile() {
    m_file.rewrite(compactedLines());
}

// Fills the stores from text already in memory without locking or rewriting the file.
void History::loadLines(const std::string& contents) {
    CommandCollection seen;
    HistoryFile::splitLines(contents, [&](const Estring& line) { readLine(line, seen); });
    trimCommands();
}

void History::removeCommand(const Westring& text) {
    const Westring command = withoutLeadingSpace(text);
    removeWhere(m_commands, [&](const Westring& entry) { return entry.sameAs(command); });
    FileLock held = m_file.lock();
    std::vector<Estring> kept;
    int error = m_file.readLines([&](const Estring& line) {
        bool isCommand = fieldListOf(line) == -1;
        // Field lines are always kept; command lines are compared after their leading blanks are
        // dropped, which also matches lines stored with the three-blank prefix.
        if (!isCommand || !withoutLeadingSpace(Westring::fromUtf8(line)).sameAs(command))
            kept.push_back(line);
    });
    if (error == 0) m_file.rewrite(kept);
}

size_t History::count(int list) const {
    return validList(list) ? static_cast<size_t>(m_fields[list].count()) : 0;
}

Westring History::value(int list, size_t i) const {
    // An invalid list or an index past the end gives an empty value.
    if (!validList(list) || i >= count(list)) return Westring();
    return *m_fields[list].peek(static_cast<int32_t>(i));
}

void History::add(int list, const Westring& value) {
    addFieldValue(value, list);
}
