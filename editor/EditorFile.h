#pragma once

#include "foundation/Westring.h"
#include "viewer/FileFormat.h"

#include <cstdint>

class TextFileReader;

namespace VNEditor {

class Editor;

// Loading and saving the edited file: the text, its encoding, byte-order
// mark and line ends, with the progress boxes and the questions and
// messages on the way.
class EditorFile {
public:
    // Results besides 0 and errno values.
    static constexpr int kCancelled = -1;

    struct LoadRequest {
        // The editor's current encoding, code page, mark and line ends are
        // used instead of the detected ones.
        bool keepEncoding = false;
        // >= 0: the cursor goes to the line holding that byte, and
        // selectionLength characters from there become the selection.
        int64_t startOffset = -1;
        int selectionLength = 0;
        // An encoding remembered for the file replaces the detected one.
        EncodingMode remembered = EncodingUndetermined;
        int rememberedCodePage = 0;
    };
    // Reads path into the editor. Returns 0, the open error (nothing
    // shown), or kCancelled after the failure was shown (read error, out of
    // memory, a key pressed).
    static int load(Editor& editor, const Westring& path, const LoadRequest& request);
    // Saves the text under path; 0, kCancelled (a question answered no) or
    // the errno value of the failure (already shown).
    static int save(Editor& editor, const Westring& path);
    // F3: the Save As dialog until a save succeeds or Esc.
    static bool saveAs(Editor& editor);
    // Takes a new encoding, reloading the file when the characters must be
    // read again; false when the user kept the old one.
    static bool changeFormat(Editor& editor, const FileFormat& format);

    // The bytes the text takes in the editor's format.
    static uint64_t encodedSize(const Editor& editor);
    static FileFormat formatOf(const Editor& editor);

private:
    static int writeContents(Editor& editor, TextFileReader& file, const Westring& path);
    static void placeStart(Editor& editor, int64_t startOffset, int line, int64_t lineStart,
                           int selectionLength);
    static bool confirmReload(Editor& editor);
};

} // namespace VNEditor
