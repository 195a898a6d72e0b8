/*
 * Draws the find results straight from the shared store. The search side only sends a new count,
 * and each row is built under the store's lock when it is drawn. While following is on, the
 * selection moves to the newest result whenever the count changes.
 */
#include "find/EntryListBox.h"

#include "console/CConsole.h"
#include "dialogs/ShortenPath.h"
#include "find/FFEntryStore.h"
#include "panels/EntryFormat.h"
#include "panels/PanelPainter.h"

#include <memory>

EntryListBox::EntryListBox(Dialog* dialog, int x, int y, int width, int height, FFEntryStore& store,
                           int* selected)
    : ListBoxBase(dialog, x, y, width, height, store.count(), selected, 0), m_store(store),
      m_selectedIndex(selected) {}

bool EntryListBox::handleEvent(const DialogEvent& event) {
    const bool consumed = ListBoxBase::handleEvent(event);
    // The base applies the new count first. While following, the selection then jumps to the last
    // result, and the list is redrawn in either case.
    if (event.kind == DialogEvent::kSetCount) {
        if (m_follow && itemCount() > 0) *m_selectedIndex = itemCount() - 1;
        draw();
    }
    return consumed;
}

bool EntryListBox::handleKey(uint32_t code) {
    // Following stops only when a handled key actually moved the selection.
    const int before = *m_selectedIndex;
    const bool handled = ListBoxBase::handleKey(code);
    if (handled && *m_selectedIndex != before) m_follow = false;
    return handled;
}

void EntryListBox::drawItem(int row, int item, uint8_t attribute) {
    Westring text;
    m_store.lock().lock();
    // The item can lie past the store's count when the store was reset after the count was sent;
    // that row is then drawn blank.
    if (item < itemCount() && item < m_store.count())
        text = rowText(*m_store.peek(item), CConsole::current()->columns() - 34);
    m_store.lock().unlock();
    drawText(row, text, attribute);
}

Westring EntryListBox::rowText(const FindResult& result, int pathWidth) {
    Westring path(result.path());
    shortenPath(path, pathWidth);
    // "Error opening" is padded to 28 columns, the width of size, date, time, mark and their
    // spaces: 10+1+8+1+6+1+1 = 28.
    if (result.openFailed()) return EntryFormat::padRight(Westring(L"Error opening"), 28) + path;
    Westring size;
    if (result.isDirectory())
        size = EntryFormat::padLeft(Westring(L"\u25BASUBDIR\u25C4"), 10);
    else
        size = EntryFormat::padLeft(Westring::fromLatin1(std::to_string(result.size).c_str()), 10);
    // The panel's formatters read the date and time from an entry.
    std::unique_ptr<entry> e(entry::create(L"", 0));
    e->date = result.date;
    e->time = result.time;
    const EntryFormatOptions options = PanelPainter::formatOptions();
    const Westring date = EntryFormat::padLeft(EntryFormat::date(*e, options), 8);
    const Westring time = EntryFormat::padLeft(EntryFormat::time(*e, options), 6);
    Westring line = size + L" " + date + L" " + time + L" ";
    line += result.isHidden() ? L'\u2591' : L' ';
    return line + path;
}
