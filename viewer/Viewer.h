#pragma once

#include "foundation/Westring.h"

#include <cstdint>

class ViewerFileList;

// The internal viewer's ways in. Each runs a nested event loop on the
// application thread until the user leaves, and remembers the position
// reached for the next visit of the same file.
class Viewer {
public:
    // Views one file. With startOffset inside the file the view opens on the
    // line holding it and highlights the current search text there. Returns
    // the key that ended the viewer: Esc, or Alt-Up / Alt-Down when the user
    // asked for the previous / next file and `list` had one. error, when
    // given, gets 0 or the errno value of a file that could not be opened
    // (the user has been told already).
    static uint32_t view(const Westring& path, int64_t startOffset = -1,
                         ViewerFileList* list = nullptr, int* error = nullptr);
    // Views the list's current file, stepping through the list with Alt-Up
    // and Alt-Down until the user leaves.
    static void viewList(ViewerFileList& list);

    // Alt-F4 and Shift-F4: edits path in the internal editor with the
    // cursor at offset. Null until the program has an editor; the keys do
    // nothing then.
    using EditHook = void (*)(const Westring& path, int64_t offset);
    static EditHook editHook;
};
