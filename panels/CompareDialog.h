#pragma once

#include "dialogs/Dialog.h"
#include "panels/CompareOptions.h"

// The " Directory Compare " dialog: date and size rules, unmatched files,
// contents (only offered when both panels list plain directories) and the
// mask. Edits a copy of the options; execute() hands them back on Enter.
class CompareDialog : public Dialog {
public:
    CompareDialog(const CompareOptions& options, bool offerContents);

    // 13 with `options` updated, or 27. F1 shows the help and goes on.
    int execute(CompareOptions& options);

private:
    CompareOptions m_options;
    uint8_t m_unmatched;
    uint8_t m_contents;
    bool m_offerContents;
};
