#include "viewer/KeyLabels.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"

#include <cctype>

namespace {

int slotStart(int key, int columns) {
    return key * columns / KeyLabels::kKeys;
}

} // namespace

void KeyLabels::draw(CConsole& console, const char* const labels[kKeys]) {
    const int columns = console.columns();
    const int y = console.rows() - 1;
    console.beginUpdate();
    for (int key = 0; key < kKeys; ++key) {
        const int x = slotStart(key, columns);
        const int width = slotStart(key + 1, columns) - x;
        const char* text = labels[key];
        int digits = 0;
        while (std::isdigit(static_cast<unsigned char>(text[digits])))
            ++digits;
        Westring number = Westring::fromLatin1(text).left(digits);
        Westring rest = Westring::fromLatin1(text + digits);
        // The last cell of each slot stays in the number colour as a gap.
        const int restWidth = width - digits - (key + 1 < kKeys ? 1 : 0);
        while (rest.length() < restWidth)
            rest += L' ';
        rest.truncate(restWidth);
        console.writeText(x, y, number, colours[ccCommandLine]);
        console.writeText(x + digits, y, rest, colours[ccMenuBar]);
        if (key + 1 < kKeys) console.writeText(x + width - 1, y, L" ", colours[ccCommandLine]);
    }
    console.endUpdate();
}

int KeyLabels::keyAtColumn(int x, int columns) {
    for (int key = kKeys - 1; key > 0; --key)
        if (x >= slotStart(key, columns)) return key;
    return 0;
}
