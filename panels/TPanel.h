#pragma once

#include "foundation/FnStringCollection.h"
#include "foundation/Westring.h"
#include "panels/CLinkTargetCache.h"
#include "panels/CPosStack.h"
#include "panels/Entry.h"
#include "panels/PanelArchive.h"
#include "panels/PanelTree.h"
#include "console/Win.h"

#include <cstdint>
#include <memory>


// Panel kinds.
enum : int { kPanelFiles = 0, kPanelInfo = 1 };

// One of the two file panels (left = 0, right = 1). Start-up owns both for
// the whole run; everything here runs on the application thread.
//
// Invariant: entries[0 .. count) are owned by the panel and freed by the next
// read or by the destructor; top + cursorRow < count whenever count > 0.
class TPanel {
public:
    static constexpr int kInitialCapacity = 4096;
    static constexpr int kMaxPath = 511;

    explicit TPanel(int side = 0);
    ~TPanel();
    TPanel(const TPanel&) = delete;
    TPanel& operator=(const TPanel&) = delete;

    int side;
    TPanel* other = nullptr; // the opposite panel, set by start-up

    Westring path;
    Westring previousPath; // Ctrl-- returns here
    Westring lastReadPath;
    int cursorRow = 0;
    int top = 0;
    bool visible = true;
    bool reread = true;
    bool redraw = true;
    bool shownForInfo = false;   // made visible only to show directory information
    std::unique_ptr<Win> window; // exists only while the panel is visible

    CPosStack positions;

    entry** entries = nullptr;
    int capacity = 0;
    int count = 0;
    int taggedCount = 0;
    uint64_t taggedSize = 0;

    Westring quickSearch;
    int sortOrder = 0;
    int kind = kPanelFiles;
    int style = 1;
    Westring filter;
    int readError = 0;
    Westring notice; // said once in the status line, until the next key
    Westring fileSystemType; // of the mount holding the directory (at most 20 characters)
    Westring mountPath;

    PanelTree* tree = nullptr;             // not owned; none until a tree exists
    std::unique_ptr<PanelArchive> archive; // none outside archives
    FnStringCollection directoryNames;     // directory names met by the last read
    CLinkTargetCache linkTargets;

    // The entry under the cursor, or null.
    entry* current() const;
    int currentIndex() const { return top + cursorRow; }
    bool isRoot() const { return path.sameAs(L"/"); }
    bool inArchive() const { return archive != nullptr; }

    // Doubles the entry array (4096 slots at first).
    void ensureCapacity();
    void append(entry* e);
    // Frees every entry; the array stays.
    void freeEntries();
    // Takes the entries out of the panel without freeing them.
    void releaseEntries();
    // The index of the entry with exactly this name, or -1.
    int indexOf(const wchar_t* name) const;
    // Puts the cursor on index, scrolling as needed for a page of pageSize.
    void placeCursor(int index, int pageSize);
    // Recounts the tagged count and size.
    void recountTags();
};
