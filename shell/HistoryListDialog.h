#pragma once

#include "dialogs/Dialog.h"
#include "foundation/TObjectStore.h"
#include "foundation/Westring.h"

// A framed list over a history store (oldest first), sized to its longest
// entry and opened with the newest entry selected. Every key the list does
// not use ends run() with that key, so the caller decides what keys mean.
//
// Pre: the store outlives the dialog and is not changed while run() waits.
class HistoryListDialog {
public:
    struct Limits {
        int minimumWidth;
        int reservedColumns; // the list is at most screen width less this
        int reservedRows;    // and at most screen height less this
        bool evenWidth;      // the width is rounded up to an even number
        int extraWidth;      // added after rounding
    };

    HistoryListDialog(const TObjectStore<Westring>& store, const wchar_t* title, Limits limits);

    // Runs until a key ends the list; returns it (13 for Enter, 27 for Esc).
    int run();
    int selected() const { return m_selected; }
    void select(int index);
    // The store lost or gained entries: the list follows.
    void storeChanged();

private:
    static int listWidth(const TObjectStore<Westring>& store, Limits limits, int columns);

    const TObjectStore<Westring>& m_store;
    int m_selected;
    std::unique_ptr<Dialog> m_dialog;
    int m_list = -1;
};
