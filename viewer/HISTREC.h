#pragma once

#include "foundation/EncodingMode.h"
#include "foundation/Westring.h"

#include <cstdint>
#include <memory>

// What the editor keeps of its undo and redo stacks between two visits of a
// file. The editor derives its own copy type; the record only owns it.
class SavedUndoHistory {
public:
    virtual ~SavedUndoHistory() = default;
};

// What the viewer and the editor remember of one file while the program
// runs (never written to disk). Records live in the FileStatusStore.
struct HISTREC {
    static constexpr int kBookmarks = 10;
    struct Bookmark {
        int32_t line = 0;
        int32_t column = 0;
    };

    explicit HISTREC(const Westring& fileName) : name(fileName) {}

    Westring name;

    // The editor's position.
    int32_t topLine = 0;
    int32_t cursorRow = 0;
    int32_t cursorColumn = 0;
    int32_t horizontalOffset = 0;
    // Copies of the editor's undo and redo stacks; null when none were kept.
    std::unique_ptr<SavedUndoHistory> undoHistory;
    Bookmark bookmarks[kBookmarks];

    // The viewer's top offset; -1 when the editor was the last to leave the
    // file, so that the viewer opens at the editor's top line. Held in 64
    // bits: files past 2 GiB are viewed too.
    int64_t viewerOffset = 0;

    EncodingMode encoding = EncodingUndetermined;
    int codePage = 0;
};
