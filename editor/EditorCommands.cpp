/*
 * Implements the editor commands that ask through dialogs or flip settings. Every format change
 * goes through EditorFile::changeFormat(), which may reload the file, and a dialog result of 13
 * means OK. Leaving asks about unsaved changes in a loop until the text is saved, discarded or the
 * user returns to editing.
 */
#include "editor/EditorCommands.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "dialogs/Dialog.h"
#include "dialogs/MessageBox.h"
#include "editor/Editor.h"
#include "editor/EditorFile.h"
#include "editor/EditorMotion.h"
#include "shell/Help.h"
#include "shell/ProgramFiles.h"
#include "shell/Settings.h"
#include "viewer/CFormatSelectDlg.h"
#include "viewer/CodePageList.h"
#include "viewer/ViewerDialogs.h"

#include <cstring>

#include <string>

namespace VNEditor {

namespace {

constexpr unsigned kEditorTopic = 3;
constexpr unsigned kUserMenuTopic = 10;
constexpr unsigned kConfigurationTopic = 11;

// True only when the last dot comes after the last slash, so a dot in a directory name is not
// taken as an extension.
bool hasExtension(const Westring& name, const wchar_t* extension) {
    const int dot = name.findLast(L'.');
    const int slash = name.findLast(L'/');
    return dot > slash && Westring(name.c_str() + dot + 1) == extension;
}

// Switches to the next code page of the list (and to code page mode).
void takeNextCodePage(Editor& editor) {
    FileFormat format = EditorFile::formatOf(editor);
    format.mode = EncodingCodePage;
    int error = 0;
    // takeNext() reports failure through error; the message is shown, but the format still
    // switches to the code page it returned.
    format.codePage = CodePageList::shared().takeNext(settings().TranslateCP, error);
    if (error) messageBox(Westring(L"Invalid code page"), Westring::fromUtf8(strerror(error)));
    EditorFile::changeFormat(editor, format);
    editor.redrawAll = true;
}

} // namespace

void EditorCommands::gotoLine(Editor& editor) {
    const int count = editor.text.lineCount();
    const std::string range = "1-" + std::to_string(count);
    // The dialog works in 1-based line numbers.
    int line = editor.cursor.line + 1;
    // The dialog reopens until the number lies within 1..count; cancelling leaves the cursor where
    // it was.
    for (;;) {
        Dialog box(-1, -3, 27, 6, colours[ccMessages]);
        box.writeCentred(-1, Westring(L" Goto Line "));
        box.addStaticText(1, 0, "Line to go to:");
        box.addIntegerField(1, 1, 1, &line, 10, false, 13);
        box.write8(13, 1, range.c_str());
        box.addOkCancel(-1, 3, 1);
        if (box.run() != 13) return;
        if (line >= 1 && line <= count) break;
    }
    editor.selection.clear();
    editor.setCursor({line - 1, 0});
    editor.showLineAt(line - 1, 5);
}

void EditorCommands::chooseFormat(Editor& editor) {
    CFormatSelectDlg dialog(Westring(L"Select File Encoding"), EditorFile::formatOf(editor));
    if (dialog.run() != 13) return;
    // Fields are committed before format() is read.
    dialog.commitAll();
    EditorFile::changeFormat(editor, dialog.format());
    editor.redrawAll = true;
}

void EditorCommands::chooseCodePages(Editor& editor) {
    if (!ViewerDialogs::codePageList(settings().TranslateCP)) return;
    // Restarting the list makes takeNext() return its first entry.
    CodePageList::shared().restart();
    takeNextCodePage(editor);
}

void EditorCommands::nextCodePage(Editor& editor) {
    if (editor.format.encoding == EncodingCodePage) takeNextCodePage(editor);
}

void EditorCommands::toggleHighlighting(Editor& editor) {
    editor.colourer = editor.colourer ? nullptr : LineColourer::forFile(editor.fileName);
    // The kept state came from the old colourer, so it is dropped along with it.
    editor.topState.reset();
    editor.topStateLine = -1;
    editor.redrawAll = true;
}

unsigned EditorCommands::helpTopic(const Editor& editor) {
    if (hasExtension(editor.fileName, L"mnu")) return kUserMenuTopic;
    if (editor.fileName.sameAs(ProgramFiles::current().path(ProgramFiles::kConfig)))
        return kConfigurationTopic;
    return kEditorTopic;
}

void EditorCommands::help(Editor& editor) {
    Help::showHelp(helpTopic(editor));
}

void EditorCommands::setTabWidth(Editor& editor, int width) {
    // The width is not range-checked here; Editor's tabWidth() treats values outside 1..8 as 8.
    settings().TabWidth = width;
    editor.redrawAll = true;
}

void EditorCommands::toggleAutoIndent(Editor&) {
    settings().AutoIndent = !settings().AutoIndent;
}

void EditorCommands::toggleLineEnds(Editor& editor) {
    // Any style other than LF becomes LF; the file is marked modified because the saved bytes
    // change.
    editor.format.lineEnd = editor.format.lineEnd == TextFileReader::LineEndLf
                                ? TextFileReader::LineEndCrLf
                                : TextFileReader::LineEndLf;
    editor.modified = true;
}

void EditorCommands::toggleOverstrike(Editor&) {
    settings().OverStrike = !settings().OverStrike;
}

void EditorCommands::selectAll(Editor& editor) {
    editor.selection.set({0, 0}, editor.text.end());
    editor.setCursor(editor.text.end());
    editor.redrawAll = true;
}

void EditorCommands::toggleMarkMode(Editor& editor) {
    editor.markMode = !editor.markMode;
}

void EditorCommands::matchBracket(Editor& editor) {
    TextPosition found;
    if (EditorMotion::matchingBracket(editor, found)) editor.setCursor(found);
}

void EditorCommands::gotoBookmark(Editor& editor, int n) {
    // Bookmarks never set have line -1 and are ignored.
    if (editor.bookmarks[n].line >= 0) editor.setCursor(editor.bookmarks[n]);
}

void EditorCommands::setBookmark(Editor& editor, int n) {
    editor.bookmarks[n] = editor.cursor;
}

int EditorCommands::save(Editor& editor) {
    int result = EditorFile::save(editor, editor.fileName);
    editor.redrawAll = true;
    return result;
}

void EditorCommands::leave(Editor& editor) {
    // A failed save leaves modified set, so the question is asked again.
    while (editor.modified) {
        Dialog box(-1, -3, 35, 9, colours[ccErrors]);
        box.writeCentred(1, Westring(L"There are unsaved changes"));
        static const Dialog::Button buttons[] = {
            {'s', "_Save"}, {'d', "_Discard"}, {'e', "_Edit"}, {0, nullptr}};
        box.addButtons(-1, 4, 1, buttons);
        for (uint32_t code : {'s', 'd', 'e', 'S', 'D', 'E'})
            box.addExitKey(code);
        int answer = box.run();
        // Upper-case letters are folded, so either case of each key works.
        if (answer >= 'A' && answer <= 'Z') answer += 'a' - 'A';
        if (answer == 'd') break;
        // Enter (13) counts as Save; Edit or any other exit returns without leaving.
        if (answer != 's' && answer != 13) return;
        save(editor);
    }
    editor.leaving = true;
}

void EditorCommands::saveAndLeave(Editor& editor) {
    // The editor leaves only when the save returned 0.
    if (save(editor) == 0) editor.leaving = true;
}

} // namespace VNEditor
