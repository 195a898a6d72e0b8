#pragma once

#include "editor/TextPosition.h"
#include "editor/TextSearch.h"
#include "foundation/Westring.h"

namespace VNEditor {

class Editor;

// Search and replace in the editor: the F7 and F8 dialogs, the repeated
// searches without a dialog, finding the selected word, and the replace
// loop with its " String Found " question.
class EditorSearch {
public:
    static constexpr int kReplaceHistory = 6;

    // F7 / F8: false when the dialog was cancelled.
    static bool searchDialog(Editor& editor);
    static bool replaceDialog(Editor& editor);
    // Shift-F7 (invert false) and Alt-F7 (the direction turned round for
    // this search only).
    static void repeat(Editor& editor, bool invert);
    // Alt-. / Alt-,: the selected text (or the word at the cursor), as a
    // whole word.
    static void findSelection(Editor& editor, bool reverse);

    // The replacement text, kept for the run (the search text and flags are
    // the ones the viewer shares).
    static Westring& replaceSetting();

    // The search from the cursor with the shared settings; shows the match
    // or "String not found". Returns true when found.
    static bool search(Editor& editor, const TextSearch::Options& options);
    // The replace loop from the cursor; returns the replacement count.
    static int replace(Editor& editor);

private:
    static bool askSearch(bool withReplace);
    static bool findFrom(Editor& editor, TextPosition from, const TextSearch::Options& options,
                         TextPosition& found);
    static void showMatch(Editor& editor, TextPosition at, int length);
    static int askReplace(Editor& editor);
};

} // namespace VNEditor
