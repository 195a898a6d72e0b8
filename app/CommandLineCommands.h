#pragma once

#include <cstdint>

class KeyTable;
class MainLoop;
class TPanel;
class Westring;

// The keys that edit the command line: cursor and word movement, deleting,
// the command history, completion, inserting names and paths, and the
// clipboard.
class CommandLineCommands {
public:
    static void install(KeyTable& keys);

    // The full path of the panel's entry under the cursor (empty when none).
    static Westring entryPath(const TPanel& panel);

private:
    static void moveKey(MainLoop& loop, uint32_t code);
    static void deleteKey(MainLoop& loop, uint32_t code);
    static void historyKey(MainLoop& loop, uint32_t code);
    static void completeKey(MainLoop& loop, uint32_t code);
    static void insertName(MainLoop& loop, uint32_t code);
    static void insertPath(MainLoop& loop, uint32_t code);
    static void escape(MainLoop& loop, uint32_t code);
    static void clipboardKey(MainLoop& loop, uint32_t code);
    static void insertWord(MainLoop& loop, const Westring& word);
};
