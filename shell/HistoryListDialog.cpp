/*
 * Builds the framed list over a history store, sizing it from the longest entry and the console.
 * The selection index is shared with the list box, which reads and updates it through a pointer.
 */
#include "shell/HistoryListDialog.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "dialogs/ListBoxBase.h"

#include <algorithm>

// Example: longest entry 7, evenWidth, extraWidth 2, minimumWidth 10. 7 rounds to 8, plus 2 is 10,
// kept by the minimum; on 80 columns with 4 reserved the cap is 76.
int HistoryListDialog::listWidth(const TObjectStore<Westring>& store, Limits limits, int columns) {
    int width = 0;
    for (int i = 0; i < store.count(); ++i)
        width = std::max(width, store.peek(i)->length());
    if (limits.evenWidth) width = (width + 1) / 2 * 2;
    width += limits.extraWidth;
    width = std::max(width, limits.minimumWidth);
    return std::min(width, columns - limits.reservedColumns);
}

HistoryListDialog::HistoryListDialog(const TObjectStore<Westring>& store, const wchar_t* title,
                                     Limits limits)
    : m_store(store), m_selected(store.count() - 1) {
    CConsole& console = *CConsole::current();
    int width = listWidth(store, limits, console.columns());
    // At least one row, even for an empty store, where m_selected then starts at -1.
    int height = std::max(1, std::min(store.count(), console.rows() - limits.reservedRows));
    m_dialog = std::make_unique<Dialog>(-1, -2, width + 2, height + 2, colours[ccMenu]);
    m_dialog->writeCentred(-1, Westring(title));
    m_list = m_dialog->addListBoxWestring(0, 0, 1, width, height, &m_store, &m_selected, -1);
}

void HistoryListDialog::select(int index) {
    m_selected = index;
    auto* list = static_cast<ListBoxBase*>(m_dialog->element(m_list));
    list->invalidate();
    m_dialog->draw(m_list);
}

void HistoryListDialog::storeChanged() {
    DialogEvent event;
    event.kind = DialogEvent::kSetCount;
    event.code = static_cast<uint32_t>(m_store.count());
    m_dialog->sendEvent(m_list, event);
    // Clamps the selection after entries were removed; an emptied store gives -1.
    select(std::min(m_selected, m_store.count() - 1));
}

int HistoryListDialog::run() {
    return m_dialog->run();
}
