/*
 * Keeps the installed history in a file-local pointer, null until setCurrent.
 */
#include "dialogs/FieldHistory.h"

namespace {
FieldHistory* g_current = nullptr;
}

FieldHistory* FieldHistory::current() {
    return g_current;
}

void FieldHistory::setCurrent(FieldHistory* history) {
    g_current = history;
}
