#pragma once

#include "foundation/Westring.h"

#include <cstdint>

class Dialog;
class FFEntryStore;
class TPanel;

// What the find dialog's keys do with the results: view, edit, copy or move
// them to the other panel, delete them, drop them from the list, sort them,
// put a path on the clipboard, and go to one in the panel. The store's lock
// is held whenever the list is read or changed. Application thread.
class FindResultActions {
public:
    using ExternalTool = bool (*)(const Westring& path, bool alternate);

    FindResultActions(FFEntryStore& store, int cursor) : m_store(store), m_cursor(cursor) {}

    // The cursor after the action (results may have gone).
    int cursor() const { return m_cursor; }

    // The internal viewer steps through the results and searches for text.
    void view(bool alternate, const Westring& text, bool caseSensitive, bool wholeWord,
              ExternalTool external, Dialog& dialog);
    // The internal editor opens at the match with it selected.
    void edit(bool alternate, const Westring& text, ExternalTool external, Dialog& dialog);
    void copyAll(const TPanel& other, bool move);
    void deleteCurrent();
    void deleteAll();
    void removeCurrent();
    void sort(int order);
    void copyToClipboard(bool nameOnly);
    // Changes the panel to the current result's directory, on its name.
    void goTo(TPanel& panel);

private:
    struct Current {
        Westring path;
        int64_t offset = -1;
        bool isDirectory = false;
        bool valid = false;
    };
    Current current();
    bool runExternal(ExternalTool external, const Westring& path, bool alternate, Dialog& dialog);
    // Deletes one file or tree; the engine's result.
    static int deletePath(const Westring& path, bool isDirectory, int mode);
    // Drops the results whose files are gone.
    void dropMissing();
    void clampCursor();

    FFEntryStore& m_store;
    int m_cursor;
};
