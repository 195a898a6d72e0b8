/*
 * Lets the user edit a copy of the compare options. The radio buttons write the date and size
 * modes straight into m_options, while the two check boxes use their own members; execute copies
 * everything back to the caller's options only when OK ends the dialog.
 */
#include "panels/CompareDialog.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/KeyCodes.h"
#include "dialogs/FieldHistory.h"
#include "shell/Help.h"

#include <string>

namespace {

constexpr unsigned kHelpTopic = 9;

} // namespace

CompareDialog::CompareDialog(const CompareOptions& options, bool offerContents)
    : Dialog(-1, -2, 46, 14, colours[ccMessages]), m_options(options),
      m_unmatched(options.unmatched), m_contents(offerContents && options.contents),
      m_offerContents(offerContents) {
    writeCentred(-1, Westring(L" Directory Compare "));
    addStaticText(1, 1, "Date/Time");
    const char* dates[] = {"Ignore Date", "Tag Newer", "Tag Older", "Tag Different"};
    for (int i = 0; i < 4; ++i)
        addRadioButton(1, 3 + i, i == 0 ? 1 : 0, &m_options.dateMode, i, dates[i]);
    addStaticText(24, 1, "Size");
    const char* sizes[] = {"Ignore Size", "Tag Larger", "Tag Smaller", "Tag Different"};
    for (int i = 0; i < 4; ++i)
        addRadioButton(24, 3 + i, i == 0 ? 1 : 0, &m_options.sizeMode, i, sizes[i]);
    addCheckBox(1, 8, 1, &m_unmatched, "Tag Unmatched", true);
    if (offerContents) addCheckBox(1, 9, 1, &m_contents, "Compare Contents", true);
    writeWithHotKeys(24, 8, "Mask", "M", colours[ccMessages]);
    const int field = addStringField(29, 8, 1, &m_options.mask, 14, CompareOptions::kMaskLength,
                                     FieldHistory::kNone);
    // The hot-key array is indexed by field number: only the mask field gets 'm', every other
    // entry is zero.
    std::string keys(size_t(field + 1), '\0');
    keys[size_t(field)] = 'm';
    setHotKeys(keys.data(), field + 1);
    addPushButton(8, 11, 1, 13, "OK");
    addPushButton(16, 11, 0, 27, "Cancel");
    addPushButton(28, 11, 0, kbF1, "Help");
    // Counting controls in the order added, index 0 is the first static text and the date radio
    // buttons follow, so this focuses the button of the current date mode.
    setFocus(1 + m_options.dateMode);
}

int CompareDialog::execute(CompareOptions& options) {
    for (;;) {
        const int result = run();
        // F1 shows the help topic, clears the result and runs the dialog again without closing it.
        if (result == int(kbF1)) {
            Help::showHelp(kHelpTopic);
            setResult(0);
            continue;
        }
        // Esc or any other result returns 27 and leaves the caller's options untouched.
        if (result != 13) return 27;
        m_options.unmatched = m_unmatched;
        // Contents can be true only when the option was offered.
        m_options.contents = m_offerContents && m_contents;
        options = m_options;
        return 13;
    }
}
