#pragma once

#include "foundation/Westring.h"

// "Directory <path> is not empty. Delete tree?": either typed confirmation
// (the user must enter YES, in any letter case) or, when the buttons form is
// chosen, OK, Cancel and All.
class DeleteTreeQuestion {
public:
    enum Answer { kCancel = 0, kYes = 1, kAll = 2 };
    static int ask(const Westring& path, bool withButtons);
};
