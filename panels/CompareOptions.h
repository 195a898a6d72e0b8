#pragma once

#include "foundation/Westring.h"

// What directory compare tags, kept between uses in the "CMP..." settings.
struct CompareOptions {
    enum DateMode : int { kIgnoreDate = 0, kNewer = 1, kOlder = 2, kDateDifferent = 3 };
    enum SizeMode : int { kIgnoreSize = 0, kLarger = 1, kSmaller = 2, kSizeDifferent = 3 };
    static constexpr int kMaskLength = 100;

    int dateMode = kNewer;
    int sizeMode = kIgnoreSize;
    bool unmatched = true;
    bool contents = false;
    Westring mask = L"*";

    // From and into the settings; out-of-range modes read as the defaults.
    static CompareOptions fromSettings();
    void store() const;
};
