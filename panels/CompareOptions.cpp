/*
 * Loads the directory-compare options from the settings and saves them back. Each mode outside its
 * enum range falls back to its default, and the mask is cut to kMaskLength characters.
 */
#include "panels/CompareOptions.h"

#include "shell/Settings.h"

CompareOptions CompareOptions::fromSettings() {
    const Settings& s = settings();
    CompareOptions options;
    // Example: a stored CMPTime of 7 lies outside 0..3, so it reads as kNewer.
    options.dateMode = s.CMPTime >= kIgnoreDate && s.CMPTime <= kDateDifferent ? s.CMPTime : kNewer;
    options.sizeMode =
        s.CMPSize >= kIgnoreSize && s.CMPSize <= kSizeDifferent ? s.CMPSize : kIgnoreSize;
    options.unmatched = s.CMPUnmatched;
    options.contents = s.CMPContents;
    options.mask = s.CMPMask.left(kMaskLength);
    return options;
}

void CompareOptions::store() const {
    Settings& s = settings();
    s.CMPTime = dateMode;
    s.CMPSize = sizeMode;
    s.CMPUnmatched = unmatched;
    s.CMPContents = contents;
    s.CMPMask = mask;
}
