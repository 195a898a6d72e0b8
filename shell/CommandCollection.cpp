#include "shell/CommandCollection.h"

#include <cwchar>

int CommandCollection::compareKeys(const wchar_t* a, const wchar_t* b) const {
    return wcscmp(a, b);
}

bool CommandCollection::addIfNew(const Westring& text) {
    int64_t index = 0;
    if (search(*text.c_str(), index)) return false;
    size_t length = static_cast<size_t>(text.length()) + 1;
    wchar_t* copy = m_pool.allocArray<wchar_t>(length);
    if (!copy) return false; // out of memory: "seen before" only costs the caller a search
    wmemcpy(copy, text.c_str(), length);
    insert(copy);
    return true;
}
