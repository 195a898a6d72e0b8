#pragma once

#include "dialogs/Dialog.h"
#include "foundation/Westring.h"

// "Change case of": the modes of the name and the extension and the three
// switches, edited in place.
class CFileCaseDialog : public Dialog {
public:
    // Modes are indexes into "lumn" (lower, upper, mixed, none).
    struct Choices {
        int nameMode = 0;
        int extensionMode = 0;
        uint8_t recurse = 0;
        uint8_t directories = 1;
        uint8_t files = 1;
    };

    // `subject` is the name, or "%d file%s" for tagged entries.
    CFileCaseDialog(const Westring& subject, Choices& choices);

    static constexpr const char* kModes = "lumn";

private:
    static int topFor(int height);
};
