#pragma once

#include <cstddef>

#include "foundation/Westring.h"

// The input-field history lists as string fields see them. The lists
// themselves (their storage, the history file, the limits) belong to the
// application shell, which installs its implementation with
// FieldHistory::setCurrent at start-up. With no current history, fields with a
// history number behave like plain fields: no arrow, no list, nothing recorded.
//
// Lists are numbered 0 to kListCount - 1; entries are indexed oldest first.
// Thread: the application thread only (fields call it while a dialog runs and
// when it closes).
class FieldHistory {
public:
    static constexpr int kListCount = 12;
    // The history number of a field that has none.
    static constexpr int kNone = 13;

    virtual ~FieldHistory() = default;

    // Number of entries in list `list` (0 for a list number out of range).
    virtual size_t count(int list) const = 0;
    // Entry i of the list, oldest first (i < count(list)).
    virtual Westring value(int list, size_t i) const = 0;
    // Records a committed field value as the newest entry of the list.
    virtual void add(int list, const Westring& value) = 0;

    // The history in use, or null. Not owned: the installer keeps it alive
    // until it installs another one or null.
    static FieldHistory* current();
    static void setCurrent(FieldHistory* history);
};
