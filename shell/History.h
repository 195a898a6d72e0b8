#pragma once

#include "dialogs/FieldHistory.h"
#include "foundation/TObjectStore.h"
#include "foundation/Westring.h"
#include "shell/HistoryFile.h"

#include <string>
#include <vector>

class CommandCollection;
class ProgramFiles;

// The program's histories: the commands run from the command line, the
// values committed in dialog input fields (12 numbered lists) and the
// directories the panels have left. All lists are oldest first and hold each
// entry once: commands and directories compared exactly, field values without
// regard to case.
//
// Commands and field values also go to the history file as they happen (one
// appended line each, so every running instance adds to the same file); the
// file is read and compacted at start-up by loadHistories(). Lines of the
// file: a command as it is, or a field entry as the list number, the
// character 0x19 and the value. The directory history lives in memory only.
// History file errors are never reported: a missing or unreadable file just
// leaves the histories empty.
//
// There is one process-wide History, current(), owned by start-up and used on
// the application thread only. It is also the FieldHistory through which
// string fields read and record their lists once start-up installs it.
class History : public FieldHistory {
public:
    static constexpr int kFieldLists = FieldHistory::kListCount;
    static constexpr int kMaxDirectories = 100;
    // Entries of each field list kept by the compaction at start-up.
    static constexpr int kFieldEntriesKept = 20;
    static constexpr char kFieldMark = 0x19;

    // Whether an entry comes from the file being loaded (and so is not
    // appended to it again).
    enum class Source { kUser, kFile };

    using Store = TObjectStore<Westring>;

    History() = default;
    static History& current();

    // Start-up: points the history at its file (kind 4 of the locator), sets
    // the command limit, loads and compacts the file, and installs this
    // history for the input fields.
    void startUp(const ProgramFiles& files, int maxHist);

    void setFile(const Westring& path) { m_file.setPath(path); }
    const Westring& filePath() const { return m_file.path(); }
    // The "MaxHist" limit of the command history; negative counts as 0.
    void setMaxCommands(int maxHist) { m_maxCommands = maxHist < 0 ? 0 : maxHist; }
    int maxCommands() const { return m_maxCommands; }

    // Records a command as the newest entry (leading white space dropped,
    // empty commands ignored). While loading, `seen` holds the commands met
    // so far: a command new to it cannot be in the history yet.
    void addCommand(const Westring& text, Source source = Source::kUser,
                    CommandCollection* seen = nullptr);
    // Records a value as the newest entry of input-field list `list`
    // (0..11; other numbers and empty values are ignored).
    void addFieldValue(const Westring& value, int list, Source source = Source::kUser);
    // Records a directory the panel has left; the oldest entry goes when
    // there are more than kMaxDirectories.
    void addDirectory(const Westring& path);
    // Removes path from the directory history when it is the newest entry.
    void dropNewestDirectory(const Westring& path);
    // Reads the history file into the command and field histories, then
    // rewrites it compacted: the newest "MaxHist" commands, then the newest
    // kFieldEntriesKept values of each field list.
    void loadHistories();
    // Reads history file contents already in memory, as loadHistories()
    // reads the file (without compacting anything).
    void loadLines(const std::string& contents);
    // The lines the compaction writes: the newest "MaxHist" commands, then
    // the newest kFieldEntriesKept values of each field list.
    std::vector<Estring> compactedLines() const;
    // Removes the command from the command history and rewrites the file
    // without the command lines equal to it (field lines stay).
    void removeCommand(const Westring& text);

    Store& commands() { return m_commands; }
    Store& fieldList(int list) { return m_fields[list]; }
    Store& directories() { return m_directories; }

    // FieldHistory.
    size_t count(int list) const override;
    Westring value(int list, size_t i) const override;
    void add(int list, const Westring& value) override;

private:
    static bool validList(int list) { return list >= 0 && list < kFieldLists; }
    static Estring fieldLine(int list, const Westring& value);
    void readLine(const Estring& line, CommandCollection& seen);
    void trimCommands();
    void compactFile();

    Store m_commands;
    Store m_fields[kFieldLists];
    Store m_directories;
    HistoryFile m_file;
    int m_maxCommands = 500;
};
