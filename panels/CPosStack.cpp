/*
 * Stores panel positions keyed by path in the sorted collection, while m_order keeps store order
 * so the oldest can be dropped at kLimit.
 */
#include "panels/CPosStack.h"

#include <algorithm>

void CPosStack::store(TPanelPosition* position) {
    // Re-storing a path first takes out its old entry from both the collection and m_order, so the
    // path becomes newest.
    if (find(position->path)) {
        remove();
        m_order.erase(std::remove_if(m_order.begin(), m_order.end(),
                                     [&](const Westring& p) { return p.sameAs(position->path); }),
                      m_order.end());
    }
    if (count() >= kLimit) dropOldest();
    m_order.push_back(position->path);
    insert(position);
}

void CPosStack::dropOldest() {
    if (m_order.empty()) return;
    if (find(m_order.front())) remove();
    m_order.erase(m_order.begin());
}
