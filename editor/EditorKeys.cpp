/*
 * Dispatches each key code through a fixed chain of handlers: motion, then clipboard, search,
 * digits, editing and commands. The first handler that claims the code ends the chain. Pointer
 * events take their own path through handlePointer, which turns wheel, right-button and
 * left-button actions into scrolling, paging, the function-key bar and cursor placement. After a
 * key runs, handle applies the selection rule and asks for a full redraw when the selection
 * appeared or vanished or the cursor changed line. editor.literalNext, set by Ctrl+Q, sends the
 * next code to typeLiteral before anything else sees it.
 */
#include "editor/EditorKeys.h"

#include "console/CConsole.h"
#include "console/KeyCodes.h"
#include "console/MouseEvent.h"
#include "editor/Editor.h"
#include "editor/EditorClipboard.h"
#include "editor/EditorCommands.h"
#include "editor/EditorFile.h"
#include "editor/EditorMotion.h"
#include "editor/EditorSearch.h"
#include "editor/EditorTyping.h"
#include "editor/EditorUndo.h"
#include "editor/EditorView.h"
#include "viewer/KeyLabels.h"

#include <chrono>
#include <thread>

namespace VNEditor {

namespace {

constexpr uint32_t kCtrlShiftC = 0x20003;
constexpr uint32_t kCtrlShiftX = 0x20018;

// Reads the live currentModifierState rather than flags inside the key code, so the answer
// reflects the keys held at the moment of the call.
bool held(uint32_t modifier) {
    return (currentModifierState & modifier) != 0;
}

} // namespace

// handle consults this list before clearing a selection; it holds the keys that read the selection
// (copy, indent, find it) or leave it alone. handle returns before reaching that rule for
// kbPointer and kbModifierChange, so their entries matter only to direct calls of keepsSelection.
bool EditorKeys::keepsSelection(uint32_t code) {
    switch (code) {
    case kbCtrl('c'):
    case kCtrlShiftC:
    case kbCtrl('w'):
    case kbEsc:
    case kbF1:
    case kbF7:
    case kbAltF7:
    case kbShiftF7:
    case kbAltComma:
    case kbAltPeriod:
    case kbAltLeft:
    case kbAltRight:
    case kbCtrlIns:
    case kbCtrlShiftIns:
    case kbCtrlKeypadDigit(0):
    case kbCtrlShiftKeypadDigit(0):
    case kbPointer:
    case kbModifierChange:
        return true;
    default:
        return false;
    }
}

// literalNext is cleared first so that only one key is taken literally. Only codes 1 to 0xFFFF are
// typed as a character; any other code is dropped, and literal mode still ends.
void EditorKeys::typeLiteral(Editor& editor, uint32_t code) {
    editor.literalNext = false;
    if (code > 0 && code < 0x10000) EditorTyping::type(editor, static_cast<wchar_t>(code));
}

// Ctrl+Space and Alt+Space are told apart by the live modifier state, because the code alone is
// kbSpace.
bool EditorKeys::handleEditing(Editor& editor, uint32_t code) {
    if (code == kbSpace && held(modCtrl)) {
        EditorTyping::copyCharacterFromAbove(editor);
    } else if (code == kbSpace && held(modAlt)) {
        EditorTyping::copyRestFromAbove(editor);
    } else if (isCharacterCode(code) || code == kbTab) {
        EditorTyping::type(editor, static_cast<wchar_t>(code));
    } else if (code == kbGreyPlus || code == kbGreyMinus || code == kbGreyStar) {
        // Only the low byte of these grey-key codes is typed as the character.
        EditorTyping::type(editor, static_cast<wchar_t>(code & 0xFF));
    } else if (code == kbEnter) {
        // Shift+Enter opens a line above; plain Enter splits the line at the cursor.
        held(modShift) ? EditorTyping::openLineAbove(editor) : EditorTyping::splitLine(editor);
    } else if (code == kbAltEnter) {
        EditorTyping::openLineBelow(editor);
    } else if (code == kbBackspace) {
        EditorTyping::deleteBackward(editor);
    } else if (code == kbDel) {
        EditorTyping::deleteForward(editor);
    } else if (code == kbCtrlBackspace) {
        EditorTyping::deleteWordBackward(editor);
    } else if (code == kbCtrl('y')) {
        EditorTyping::deleteLine(editor);
    } else if (code == kbCtrl('d')) {
        EditorTyping::duplicateLine(editor);
    } else if (code == kbAltRight || code == kbAltLeft) {
        EditorTyping::indent(editor, code == kbAltRight);
    } else if (code == kbAltBackspace) {
        EditorUndo::undo(editor);
    } else if (code == kbAltShiftBackspace) {
        EditorUndo::redo(editor);
    } else {
        return false;
    }
    return true;
}

// The plain copy keys pass the live Shift state, while their Shift forms always pass true.
bool EditorKeys::handleClipboard(Editor& editor, uint32_t code) {
    switch (code) {
    case kbF5:
    case kbCtrl('c'):
    case kbCtrlIns:
    case kbCtrlKeypadDigit(0):
        EditorClipboard::copy(editor, held(modShift));
        return true;
    case kbShiftF5:
    case kCtrlShiftC:
    case kbCtrlShiftIns:
    case kbCtrlShiftKeypadDigit(0):
        EditorClipboard::copy(editor, true);
        return true;
    case kbCtrl('w'):
        EditorClipboard::copyWord(editor);
        return true;
    case kbF4:
    case kbCtrl('x'):
    case kbShiftDel:
        // Shift+Del is excluded from the Shift test, because Shift is always down for that key and
        // would otherwise always set the flag.
        EditorClipboard::cut(editor, code != kbShiftDel && held(modShift));
        return true;
    case kbShiftF4:
    case kCtrlShiftX:
        EditorClipboard::cut(editor, true);
        return true;
    case kbF6:
    case kbCtrl('v'):
    case kbShiftIns:
        EditorClipboard::paste(editor);
        return true;
    default:
        return false;
    }
}

// Every search command ends with a full redraw, whether or not a match was found.
bool EditorKeys::handleSearch(Editor& editor, uint32_t code) {
    switch (code) {
    case kbF7:
        EditorSearch::searchDialog(editor);
        break;
    case kbF8:
        EditorSearch::replaceDialog(editor);
        break;
    case kbShiftF7:
        EditorSearch::repeat(editor, false);
        break;
    case kbAltF7:
        EditorSearch::repeat(editor, true);
        break;
    case kbAltPeriod:
        EditorSearch::findSelection(editor, false);
        break;
    case kbAltComma:
        EditorSearch::findSelection(editor, true);
        break;
    default:
        return false;
    }
    editor.redrawAll = true;
    return true;
}

// Alt+1 to Alt+8 set the tab width to that digit; Alt+9 and Alt+0 are not claimed here.
bool EditorKeys::handleDigits(Editor& editor, uint32_t code) {
    for (int d = 1; d <= 8; ++d) {
        if (code == kbAltDigit(d)) {
            EditorCommands::setTabWidth(editor, d);
            return true;
        }
    }
    // Ctrl+digit jumps to bookmark d and Ctrl+Shift+digit sets it, for all ten digits on the main
    // row; on the keypad only 2, 5 and 8 work.
    for (int d = 0; d <= 9; ++d) {
        // Keypad digits that stand for movement keys are not bookmarks.
        const bool keypadFree = d == 2 || d == 5 || d == 8;
        if (code == kbCtrlDigit(d) || (keypadFree && code == kbCtrlKeypadDigit(d))) {
            EditorCommands::gotoBookmark(editor, d);
            return true;
        }
        if (code == kbCtrlShiftDigit(d) || (keypadFree && code == kbCtrlShiftKeypadDigit(d))) {
            EditorCommands::setBookmark(editor, d);
            return true;
        }
    }
    return false;
}

// Each command matched here ends with a full redraw. Ctrl+Q only sets literalNext, so the
// following key reaches typeLiteral through handle.
bool EditorKeys::handleCommand(Editor& editor, uint32_t code) {
    switch (code) {
    case kbCtrl('q'):
        editor.literalNext = true;
        break;
    case kbIns:
        EditorCommands::toggleOverstrike(editor);
        break;
    case kbCtrl('a'):
        EditorCommands::selectAll(editor);
        break;
    case kbAlt('s'):
        EditorCommands::toggleMarkMode(editor);
        break;
    case kbAltLeftBracket:
    case kbAlt('m'):
        EditorCommands::matchBracket(editor);
        break;
    case kbAlt('l'):
        EditorCommands::gotoLine(editor);
        break;
    case kbAlt('i'):
        EditorCommands::toggleAutoIndent(editor);
        break;
    case kbAlt('u'):
        EditorCommands::toggleLineEnds(editor);
        break;
    case kbAlt('e'):
        EditorCommands::chooseFormat(editor);
        break;
    case kbAlt('c'):
        EditorCommands::chooseCodePages(editor);
        break;
    case kbAlt('t'):
        EditorCommands::nextCodePage(editor);
        break;
    case kbAlt('h'):
        EditorCommands::toggleHighlighting(editor);
        break;
    case kbF1:
        EditorCommands::help(editor);
        break;
    case kbF2:
        EditorCommands::save(editor);
        break;
    case kbF3:
        EditorFile::saveAs(editor);
        break;
    case kbEsc:
    case kbF10:
        EditorCommands::leave(editor);
        break;
    case kbShiftF10:
        EditorCommands::saveAndLeave(editor);
        break;
    default:
        return false;
    }
    editor.redrawAll = true;
    return true;
}

// Each pass moves one page and draws it. An unchanged cursor means the page key hit the start or
// end of the text.
void EditorKeys::scrollPages(Editor& editor, int direction) {
    // The first page at once, then more after a pause until an event comes
    // (the button's release) or the text ends.
    int pause = 200;
    for (;;) {
        const TextPosition before = editor.cursor;
        EditorMotion::handle(editor, direction < 0 ? kbPgUp : kbPgDn, false);
        EditorView::draw(editor);
        if (editor.cursor == before) return;
        // The wait is polled in 10 ms slices so a pending event cuts it short. The pause is 200 ms
        // before the second page and 50 ms before each later one.
        for (int waited = 0; waited < pause && !editor.console().keyAvailable(); waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (editor.console().keyAvailable()) return;
        pause = 50;
    }
}

void EditorKeys::handlePointer(Editor& editor, const MouseEvent& mouse) {
    const int rows = editor.console().rows();
    if (mouse.kind == MouseEvent::Wheel) {
        editor.setTopLine(editor.topLine + 3 * mouse.wheel);
        const int bottom = editor.topLine + editor.textRows() - 1;
        if (editor.cursor.line < editor.topLine || editor.cursor.line > bottom)
            editor.setCursor({std::min(std::max(editor.cursor.line, editor.topLine), bottom), 0});
        return;
    }
    // A right press in the top third pages up, one in the bottom third pages down, and the middle
    // does nothing. With 24 rows, rows 0 to 7 page up and rows 16 to 23 page down.
    if (mouse.kind == MouseEvent::RightPress) {
        if (mouse.row < rows / 3)
            scrollPages(editor, -1);
        else if (mouse.row >= rows - rows / 3)
            scrollPages(editor, 1);
        return;
    }
    // A left press on the bottom row becomes the function key shown under that column, and handle
    // runs again with that key's code.
    if (mouse.kind == MouseEvent::LeftPress && mouse.row == rows - 1) {
        handle(editor, kbFn(KeyLabels::keyAtColumn(mouse.column, editor.console().columns()) + 1));
        return;
    }
    // Row 0 and the bottom row hold no text, so the remaining events there are ignored.
    if (mouse.row < 1 || mouse.row >= rows - 1) return;
    if (mouse.kind != MouseEvent::LeftPress && mouse.kind != MouseEvent::LeftDrag &&
        mouse.kind != MouseEvent::LeftDoubleClick)
        return;
    // Screen row r shows line topLine + r - 1, clamped to the last line when the click falls below
    // the text. leftColumn is added so that horizontal scrolling is taken into account.
    const int line = std::min(editor.topLine + mouse.row - 1, editor.text.lineCount() - 1);
    const TextPosition at{line, editor.columnAtDisplay(line, mouse.column + editor.leftColumn)};
    // A drag extends the selection from its anchor, while a press or a double click drops the
    // selection and places the cursor.
    if (mouse.kind == MouseEvent::LeftDrag) {
        editor.moveCursor(at, true);
    } else {
        editor.selection.clear();
        editor.setCursor(at);
    }
    editor.redrawAll = true;
}

// Modifier-only events return before literal mode can use them. Literal mode comes before pointer
// handling, so after Ctrl+Q the next code, pointer or not, goes to typeLiteral.
void EditorKeys::handle(Editor& editor, uint32_t code, const MouseEvent* mouse) {
    if (code == kbModifierChange) return;
    if (editor.literalNext) return typeLiteral(editor, code);
    const TextPosition before = editor.cursor;
    const bool wasSelected = editor.selection.active;
    if (code == kbPointer) {
        if (mouse) handlePointer(editor, *mouse);
        return;
    }
    // A movement key extends the selection when its code carries Shift or mark mode is on.
    const bool extend =
        EditorMotion::isMovementKey(code) && (editor.markMode || (code & kbShiftFlag) != 0);
    // handleCommand's result is not needed, since it is the last handler tried.
    if (!EditorMotion::handle(editor, code, extend) && !handleClipboard(editor, code) &&
        !handleSearch(editor, code) && !handleDigits(editor, code) && !handleEditing(editor, code))
        handleCommand(editor, code);
    // This rule runs after the handlers, so a command that set a new selection with the cursor at
    // its moving end keeps that selection.
    if (!keepsSelection(code) && !extend && editor.selection.active &&
        editor.cursor != editor.selection.moving)
        editor.selection.clear();
    // A move within one line does not set redrawAll here.
    if (wasSelected != editor.selection.active || before.line != editor.cursor.line)
        editor.redrawAll = true;
}

} // namespace VNEditor
