#pragma once

// "Are you sure you want to exit Varnel ?" with Yes and No. True for an
// answer whose key is Y (either case) or Enter on Yes.
class QuitDialog {
public:
    static bool confirm();
};
