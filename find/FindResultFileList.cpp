/*
 * Presents the store's results to the viewer as a list of files, with the cursor shared by
 * reference with its owner so that stepping moves that cursor too.
 */
#include "find/FindResultFileList.h"

#include "find/FFEntryStore.h"

Westring FindResultFileList::currentPath() const {
    m_store.lock().lock();
    const FindResult* result = m_store.peek(m_cursor);
    Westring path = result ? Westring(result->path()) : Westring();
    m_store.lock().unlock();
    return path;
}

int64_t FindResultFileList::startOffset() const {
    m_store.lock().lock();
    const FindResult* result = m_store.peek(m_cursor);
    const int64_t offset = result && result->offset >= 0 ? result->offset : -1;
    m_store.lock().unlock();
    return offset;
}

bool FindResultFileList::step(int direction) {
    m_store.lock().lock();
    int index = m_cursor + direction;
    // Directories and results whose file failed to open are skipped. If none is left in that
    // direction, the cursor stays put.
    while (index >= 0 && index < m_store.count() &&
           (m_store[index]->isDirectory() || m_store[index]->openFailed()))
        index += direction;
    const bool found = index >= 0 && index < m_store.count();
    if (found) m_cursor = index;
    m_store.lock().unlock();
    return found;
}
