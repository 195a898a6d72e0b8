/*
 * Paints one frame per call to draw: it scrolls to the cursor, draws the text rows at console rows
 * 1 and below, then the status on row 0, the function-key labels and the cursor, all between
 * beginUpdate and endUpdate. With a colourer every row is drawn each frame; the colouring state at
 * the top line is cached in the editor's topState and topStateLine, and each frame clones it and
 * colours the rows downward. Without one, a full repaint happens only on redrawAll and otherwise
 * only the cursor row is drawn.
 */
#include "editor/EditorView.h"

#include "console/CConsole.h"
#include "console/Cell.h"
#include "console/ColourClasses.h"
#include "dialogs/ShortenPath.h"
#include "editor/Editor.h"
#include "foundation/CodePage.h"
#include "shell/Settings.h"
#include "viewer/KeyLabels.h"

#include <cstdio>
#include <cwchar>
#include <vector>

namespace VNEditor {

namespace {

// The labels follow F1 to F10 in order.
const char* const kLabels[KeyLabels::kKeys] = {"1Help",  "2Save",   "3SaveAs", "4Cut", "5Copy",
                                               "6Paste", "7Search", "8Rplace", "9",    "10Quit"};
// Lines above the top line coloured to find the state it starts in.
constexpr int kColourLead = 1000;
// Room the status text takes right of the file name.
constexpr int kStatusWidth = 52;

// Shows "EOL" past the line end, otherwise the character code in decimal and hex, for example " 65
// x41"; in code-page mode it shows the byte in that code page when the conversion gives one.
Westring characterField(const Editor& editor) {
    const TextPosition c = editor.cursor;
    if (c.column >= editor.text.lineLength(c.line)) return Westring(L"EOL");
    unsigned value = static_cast<unsigned>(editor.text.line(c.line)[c.column]);
    if (editor.format.encoding == EncodingCodePage) {
        Estring byte = CodePage::fromWide(editor.format.codePage,
                                          Westring(&editor.text.line(c.line)[c.column], 1));
        if (!byte.empty()) value = static_cast<unsigned char>(byte[0]);
    }
    wchar_t field[32];
    swprintf(field, 32, L"%3u x%02X", value, value);
    return Westring(field);
}

} // namespace

Westring EditorView::statusText(const Editor& editor) {
    wchar_t text[160];
    Westring encoding =
        TextFileReader::encodingName(editor.format.encoding, editor.format.codePage);
    swprintf(text, 160, L" %lc%lc%lc%lc Line %-5d Col %-4d %-11ls %ls",
             editor.format.lineEnd == TextFileReader::LineEndLf ? L'U' : L' ',
             settings().AutoIndent ? L'I' : L' ', editor.modified ? L'*' : L' ',
             editor.literalNext ? L'"' : L' ', editor.cursor.line + 1,
             editor.displayColumn(editor.cursor.line, editor.cursor.column) + 1,
             characterField(editor).c_str(), encoding.c_str());
    return Westring(text);
}

void EditorView::drawStatus(Editor& editor) {
    CConsole& console = editor.console();
    const int columns = console.columns();
    // Example: 80 columns leave 80 - 52 - 6 = 22 columns for the name; narrower consoles get 1.
    const int nameWidth = columns > kStatusWidth + 6 ? columns - kStatusWidth - 6 : 1;
    Westring name = editor.fileName;
    shortenPath(name, nameWidth);
    Westring row = L"Edit: " + name;
    // Padding puts the status text at a fixed column (28 with 80 columns), and the truncate keeps
    // the row to the console width.
    while (row.length() < columns - kStatusWidth)
        row += L' ';
    row += statusText(editor);
    while (row.length() < columns)
        row += L' ';
    row.truncate(columns);
    console.writeText(0, 0, row, colours[ccMenu]);
}

void EditorView::drawLine(Editor& editor, int row, const uint8_t* attributes) {
    CConsole& console = editor.console();
    const int columns = console.columns();
    const uint8_t normal = colours[ccFileViewer], marked = colours[ccHighlight];
    // The row ends with one zero cell after the last column.
    std::vector<Cell> cells(static_cast<size_t>(columns) + 1);
    for (int x = 0; x < columns; ++x)
        cells[static_cast<size_t>(x)] = Cell{L' ', normal};
    cells[static_cast<size_t>(columns)] = Cell{0, 0};
    const int line = editor.topLine + row;
    if (line < editor.text.lineCount()) {
        const wchar_t* s = editor.text.line(line);
        const bool selecting = !editor.selection.empty();
        const TextPosition from = editor.selection.start(), to = editor.selection.end();
        int tab = settings().TabWidth;
        // A tab width outside 1 to 8 falls back to 8.
        if (tab < 1 || tab > 8) tab = 8;
        int display = 0;
        for (int i = 0;; ++i) {
            // A character is selected when from <= position < to, so the end position itself is
            // not marked.
            const bool inSelection =
                selecting && TextPosition{line, i} < to && from <= TextPosition{line, i};
            if (!s[i]) {
                // A selected line end shows as one selected cell.
                if (inSelection && line < to.line) {
                    int x = display - editor.leftColumn;
                    if (x >= 0 && x < columns) cells[static_cast<size_t>(x)] = Cell{L' ', marked};
                }
                break;
            }
            // A tab runs to the next multiple of the tab width: at display column 5 with width 8
            // it fills three cells, up to 8.
            int next = s[i] == L'\t' ? (display / tab + 1) * tab : display + 1;
            wchar_t shown = s[i] == L'\t' ? L' ' : s[i];
            for (int d = display; d < next; ++d) {
                int x = d - editor.leftColumn;
                if (x >= 0 && x < columns)
                    cells[static_cast<size_t>(x)] =
                        Cell{static_cast<uint32_t>(shown), inSelection  ? marked
                                                           : attributes ? attributes[i]
                                                                        : normal};
            }
            display = next;
            // Drawing stops once past the right edge of the screen.
            if (display - editor.leftColumn >= columns) break;
        }
    }
    console.writeCells(0, row + 1, cells.data());
}

void EditorView::drawLabels(Editor& editor) {
    KeyLabels::draw(editor.console(), kLabels);
}

void EditorView::placeCursor(Editor& editor) {
    CConsole& console = editor.console();
    const int x =
        editor.displayColumn(editor.cursor.line, editor.cursor.column) - editor.leftColumn;
    console.setCursor(x, editor.cursor.line - editor.topLine + 1);
    // The cursor is 80 in overstrike and 15 in insert mode.
    console.setCursorSize(settings().OverStrike ? 80 : 15);
}

void EditorView::settleTopState(Editor& editor) {
    // The cached state is reused while it exists and was computed for the current top line.
    if (editor.topState && editor.topStateLine == editor.topLine) return;
    const int first = editor.topLine > kColourLead ? editor.topLine - kColourLead : 0;
    std::unique_ptr<ColourState> state = editor.colourer->startState();
    std::vector<uint8_t> scratch;
    for (int line = first; line < editor.topLine; ++line) {
        // The scratch attributes are thrown away; only the state moves forward.
        scratch.resize(static_cast<size_t>(editor.text.lineLength(line)) + 1);
        editor.colourer->colourLine(editor.text.line(line), editor.text.lineLength(line), *state,
                                    scratch.data());
    }
    editor.topState = std::move(state);
    editor.topStateLine = editor.topLine;
}

// Colouring runs from line to line, so every row is drawn.
void EditorView::drawColouredText(Editor& editor) {
    settleTopState(editor);
    // A clone is coloured so the cached state stays at the top line for the next frame.
    std::unique_ptr<ColourState> state = editor.topState->clone();
    std::vector<uint8_t> attributes;
    for (int row = 0; row < editor.textRows(); ++row) {
        const int line = editor.topLine + row;
        if (line >= editor.text.lineCount()) {
            drawLine(editor, row);
            continue;
        }
        const int length = editor.text.lineLength(line);
        // Each attribute starts as the normal colour before colourLine writes over it.
        attributes.assign(static_cast<size_t>(length) + 1, colours[ccFileViewer]);
        editor.colourer->colourLine(editor.text.line(line), length, *state, attributes.data());
        drawLine(editor, row, attributes.data());
    }
}

void EditorView::draw(Editor& editor) {
    CConsole& console = editor.console();
    console.beginUpdate();
    // Scrolling first makes topLine and leftColumn current before any row is drawn.
    editor.scrollToCursor();
    if (editor.colourer) {
        drawColouredText(editor);
        if (editor.redrawAll) drawLabels(editor);
        editor.redrawAll = false;
    } else if (editor.redrawAll) {
        for (int row = 0; row < editor.textRows(); ++row)
            drawLine(editor, row);
        drawLabels(editor);
        editor.redrawAll = false;
    } else {
        // Only the cursor row is redrawn when nothing asked for a full repaint.
        drawLine(editor, editor.cursor.line - editor.topLine);
    }
    drawStatus(editor);
    placeCursor(editor);
    console.endUpdate();
}

} // namespace VNEditor
