/*
 * Runs the colour dialog over the global colours array, keeping a copy so Cancel can restore it.
 */
#include "dialogs/ColourSetupDialog.h"

#include <cstring>

#include "console/CConsole.h"
#include "dialogs/Dialog.h"

int colourSetupDialog() {
    uint8_t saved[ColourClassCount];
    std::memcpy(saved, colours, sizeof saved);
    int selected = 0;
    int result;
    {
        // The dialog lives in an inner scope, so it and its elements are destroyed before the
        // result is acted on.
        Dialog dialog(-1, -3, 32, 21, colours[ccMessages]);
        dialog.writeCentred(-1, Westring(L" Varnel Colours "));
        dialog.addColourSelector(1, 1, 1, 28, 13, colourClassNames, colours, ColourClassCount,
                                 &selected, 0);
        dialog.addStaticText(-1, 15, "F=Foreground B=Background");
        dialog.addStaticText(-1, 16, "Shift-F/B=Change Backwards");
        dialog.addPushButton(6, 18, 1, 13, "_OK");
        dialog.addPushButton(14, 18, 0, 27, "Cancel");
        result = dialog.run();
    }
    // 27 comes from Esc or the Cancel button. OK gives 13, which is also Enter's result because OK
    // is the first push button.
    if (result == 27) {
        std::memcpy(colours, saved, sizeof saved);
        return -1;
    }
    // Clears the background nibble.
    colours[ccMenuQuickKey] &= 0x0F;
    return 0;
}
