#pragma once

// The "Confirmations" dialog: five check boxes over bits 0 to 4 of the
// "Confirmations" setting, where a set bit switches that question off (so a
// ticked box means "ask"). Returns 13 when accepted, 27 when cancelled (the
// setting unchanged).
class ConfirmationsDialog {
public:
    static constexpr unsigned kHelpTopic = 6;
    // Bit numbers.
    enum { kDeleteFile = 0, kDeleteTagged, kDeleteNonEmpty, kQuit, kYesPrompt, kCount };

    static int run();
    static bool asks(int bit);
};
