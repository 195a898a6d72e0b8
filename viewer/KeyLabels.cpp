/*
 * Lays out the ten function-key labels across one row of cells. Each key gets a slot from integer
 * division of the width; its leading digits take the command-line colour and the rest of the label
 * the menu-bar colour.
 */
#include "viewer/KeyLabels.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"

#include <cctype>

namespace {

// Slot key begins at key*columns/10: with 85 columns the slots begin at 0, 8, 17, 25, ..., so
// widths differ by at most one and the last slot ends at columns.
int slotStart(int key, int columns) {
    return key * columns / KeyLabels::kKeys;
}

} // namespace

std::vector<Cell> KeyLabels::cells(int columns, const char* const labels[kKeys]) {
    std::vector<Cell> row;
    row.reserve(static_cast<size_t>(columns));
    auto put = [&row](const Westring& text, int colour) {
        for (int i = 0; i < text.length(); ++i)
            row.push_back(Cell{static_cast<uint32_t>(text[i]), colours[colour]});
    };
    for (int key = 0; key < kKeys; ++key) {
        const int width = slotStart(key + 1, columns) - slotStart(key, columns);
        const char* text = labels[key];
        int digits = 0;
        while (std::isdigit(static_cast<unsigned char>(text[digits])))
            ++digits;
        Westring rest = Westring::fromLatin1(text + digits);
        // Each slot but the last keeps its final cell as a gap: width 8 with "10Quit" leaves 8-2-1
        // = 5 cells, so "Quit" is padded with one space.
        const int restWidth = width - digits - (key + 1 < kKeys ? 1 : 0);
        while (rest.length() < restWidth)
            rest += L' ';
        rest.truncate(restWidth);
        put(Westring::fromLatin1(text).left(digits), ccCommandLine);
        put(rest, ccMenuBar);
        if (key + 1 < kKeys) put(Westring(L" "), ccCommandLine);
    }
    return row;
}

void KeyLabels::draw(CConsole& console, const char* const labels[kKeys]) {
    std::vector<Cell> row = cells(console.columns(), labels);
    row.push_back(Cell{0, 0});
    console.writeCells(0, console.rows() - 1, row.data());
}

// Scans from the last slot down, so the first slot starting at or before x wins; any x left of
// slot 1 gives key 0.
int KeyLabels::keyAtColumn(int x, int columns) {
    for (int key = kKeys - 1; key > 0; --key)
        if (x >= slotStart(key, columns)) return key;
    return 0;
}
