/*
 * Runs the editor's find and replace. askSearch edits the shared SearchSettings and a static
 * replace string through a dialog. search, repeat and findSelection all end in findFrom, which
 * runs TextSearch::find with a "Searching..." box and lets a pending key stop it. showMatch
 * selects a hit, or extends the selection to it in mark mode, and draws at once. replace loops
 * over findFrom, asking at each match until All is chosen.
 */
#include "editor/EditorSearch.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/Win.h"
#include "dialogs/Dialog.h"
#include "dialogs/MessageBox.h"
#include "editor/Editor.h"
#include "editor/EditorView.h"
#include "viewer/SearchSettings.h"
#include "viewer/ViewerDialogs.h"

#include <chrono>
#include <thread>

namespace VNEditor {

namespace {

TextSearch::Options currentOptions() {
    const SearchSettings& s = SearchSettings::shared();
    TextSearch::Options options;
    options.caseSensitive = s.caseSensitive;
    options.reverse = s.reverse;
    options.wholeWord = s.wholeWord;
    return options;
}

void notFound() {
    messageBox(L"String not found");
}

} // namespace

// A function-local static keeps the replacement text between dialogs.
Westring& EditorSearch::replaceSetting() {
    static Westring text;
    return text;
}

// The dialog works on copies, so only a run result of 13 stores them. An empty search text is
// still stored, but the result is then false.
bool EditorSearch::askSearch(bool withReplace) {
    SearchSettings& s = SearchSettings::shared();
    uint8_t caseSensitive = s.caseSensitive, reverse = s.reverse, wholeWord = s.wholeWord;
    Westring searchText = s.text, replaceText = replaceSetting();
    const int height = withReplace ? 9 : 7;
    Dialog box(-1, -3, 65, height, colours[ccMessages]);
    box.addStaticText(1, 0, "Search for:");
    box.addStringField(13, 0, 1, &searchText, 40, -1, ViewerDialogs::kSearchHistory);
    int row = 2;
    if (withReplace) {
        box.addStaticText(1, 2, "Replace with:");
        box.addStringField(15, 2, 1, &replaceText, 40, -1, kReplaceHistory);
        row = 4;
    }
    box.addCheckBox(1, row, 1, &caseSensitive, "Case Sensitive", true);
    box.addCheckBox(22, row, 0, &reverse, "Reverse", true);
    box.addCheckBox(38, row, 0, &wholeWord, "Whole Word", true);
    box.addOkCancel(-1, -1, 1);
    if (box.run() != 13) return false;
    box.commitAll();
    s.text = searchText;
    if (withReplace) replaceSetting() = replaceText;
    s.caseSensitive = caseSensitive;
    s.reverse = reverse;
    s.wholeWord = wholeWord;
    return !searchText.empty();
}

bool EditorSearch::searchDialog(Editor& editor) {
    if (!askSearch(false)) return false;
    search(editor, currentOptions());
    return true;
}

bool EditorSearch::replaceDialog(Editor& editor) {
    if (!askSearch(true)) return false;
    replace(editor);
    return true;
}

// invert searches once in the other direction without changing the stored Reverse setting.
void EditorSearch::repeat(Editor& editor, bool invert) {
    if (SearchSettings::shared().text.empty()) return;
    TextSearch::Options options = currentOptions();
    if (invert) options.reverse = !options.reverse;
    search(editor, options);
}

// A word at the cursor becomes the selection first; otherwise an existing selection is used. The
// search always matches whole words and starts at the selection's start, so the step in search
// moves off this occurrence.
void EditorSearch::findSelection(Editor& editor, bool reverse) {
    TextPosition from, to;
    if (editor.wordAtCursor(from, to)) {
        editor.selection.set(from, to);
        editor.cursor = to;
    }
    if (editor.selection.empty()) return;
    // Only the part of the selection on the cursor's line is searched for.
    const int line = editor.cursor.line;
    TextPosition start = editor.selection.start(), end = editor.selection.end();
    if (start.line < line) start = {line, 0};
    if (end.line > line) end = {line, editor.text.lineLength(line)};
    if (!(start < end)) return;
    // The text is stored in the shared settings, so Shift+F7 and Alt+F7 repeat this search.
    SearchSettings::shared().text = editor.text.text(start, end);
    editor.cursor = start;
    TextSearch::Options options = currentOptions();
    options.reverse = reverse;
    options.wholeWord = true;
    search(editor, options);
}

bool EditorSearch::findFrom(Editor& editor, TextPosition from, const TextSearch::Options& options,
                            TextPosition& found) {
    CConsole& console = editor.console();
    Win box(-1, -3, 20, 3, colours[ccMessages], colours[ccMessages]);
    box.writeCentred(0, Westring(L"Searching..."));
    // The callback lets a keypress stop TextSearch::find.
    return TextSearch::find(editor.text, SearchSettings::shared().text, from, options, found,
                            [&console] { return console.keyAvailable(); });
}

void EditorSearch::showMatch(Editor& editor, TextPosition at, int length) {
    // In mark mode the selection follows the cursor, so the match extends it instead of being
    // selected alone.
    if (editor.markMode) {
        editor.moveCursor(at, true);
    } else {
        editor.selection.set(at, {at.line, at.column + length});
        editor.cursor = at;
    }
    editor.desiredColumn = -1;
    // The match goes a few rows below the top when it is off screen.
    if (at.line < editor.topLine || at.line >= editor.topLine + editor.textRows())
        editor.showLineAt(at.line, editor.textRows() / 3);
    editor.redrawAll = true;
    EditorView::draw(editor);
}

bool EditorSearch::search(Editor& editor, const TextSearch::Options& options) {
    TextPosition from = editor.cursor;
    TextPosition found;
    // The cursor is stepped one position first so the match at the cursor is not found again. A
    // step past either end of the text counts as not found.
    if (!TextSearch::step(editor.text, from, options.reverse) ||
        !findFrom(editor, from, options, found)) {
        notFound();
        return false;
    }
    showMatch(editor, found, SearchSettings::shared().text.length());
    return true;
}

int EditorSearch::askReplace(Editor& editor) {
    CConsole& console = editor.console();
    const int columns = console.columns(), rows = console.rows();
    const int left = columns > 48 ? (columns - 48) / 2 : 0;
    // The question stays clear of the match's row.
    const int row = editor.cursor.line - editor.topLine + 1;
    // The box goes low when the match is in the upper half and near the top otherwise. E.g. 24
    // rows with the match on screen row 5 gives top 17.
    const int top = row < rows / 2 ? rows - 7 : 2;
    Dialog box(left, top, left + 47, top + 4, colours[ccMessages]);
    box.writeCentred(-1, Westring(L" String Found "));
    static const Dialog::Button buttons[] = {
        {'r', "_Replace"}, {'s', "_Skip"}, {27, "Cancel"}, {'a', "_All"}, {0, nullptr}};
    box.addButtons(-1, 1, 1, buttons);
    for (uint32_t code : {'r', 's', 'a', 'R', 'S', 'A'})
        box.addExitKey(code);
    int answer = box.run();
    // Letters are folded to lower case and 13 is read as Replace, so the caller sees 'r', 's',
    // 'a', 27 or another code.
    if (answer >= 'A' && answer <= 'Z') answer += 'a' - 'A';
    return answer == 13 ? 'r' : answer;
}

// Once All is chosen, the remaining matches are replaced without showing or asking. Cancel or a
// result of 0 ends the loop.
int EditorSearch::replace(Editor& editor) {
    const SearchSettings& s = SearchSettings::shared();
    const TextSearch::Options options = currentOptions();
    const int length = s.text.length();
    TextPosition from = editor.cursor, found;
    bool all = false, any = false;
    int count = 0;
    while (findFrom(editor, from, options, found)) {
        any = true;
        int answer = 'a';
        if (!all) {
            showMatch(editor, found, length);
            answer = askReplace(editor);
        }
        if (answer == 27 || answer == 0) break;
        if (answer == 's') {
            from = found;
            if (!TextSearch::step(editor.text, from, options.reverse)) break;
            continue;
        }
        all = all || answer == 'a';
        editor.selection.clear();
        editor.replace(found, {found.line, found.column + length}, replaceSetting());
        ++count;
        if (!all) {
            EditorView::draw(editor);
            // After a single replacement, the change stays on screen for 200 ms before the next
            // search.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        // A reverse search steps back from the match start; a forward one continues from wherever
        // editor.replace left the cursor.
        if (options.reverse) {
            from = found;
            if (!TextSearch::step(editor.text, from, true)) break;
        } else {
            from = editor.cursor;
        }
    }
    editor.redrawAll = true;
    // The count appears only after All; "not found" appears only when nothing matched at all.
    if (all) {
        Westring text = Westring::fromUtf8(std::to_string(count).c_str()) + L" replacements";
        messageBox(text.c_str(), nullptr, mbOk | mbMessage);
    } else if (!any) {
        notFound();
    }
    return count;
}

} // namespace VNEditor
