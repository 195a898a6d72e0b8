/*
 * Cycles through a comma-separated code page list, keeping where the next entry starts and which
 * code page was last chosen.
 */
#include "viewer/CodePageList.h"

#include "foundation/CodePage.h"
#include "foundation/TextFileReader.h"
#include "foundation/Westring.h"

#include <cerrno>
#include <cstdlib>

CodePageList& CodePageList::shared() {
    static CodePageList list;
    return list;
}

int CodePageList::takeNext(const Estring& list, int& error) {
    error = 0;
    const int length = list.length();
    if (m_index >= length) m_index = 0;
    int end = m_index;
    while (end < length && list[end] != ',')
        ++end;
    const int codePage = std::atoi(Estring(list.c_str() + m_index, end - m_index).c_str());
    // E.g. with "1251,866", calls give 1251, then 866, then 1251 again, because m_index wraps to 0
    // after the last entry.
    m_index = end < length ? end + 1 : end;
    if (m_index >= length) m_index = 0;
    m_chosen = 0;
    if (codePage == 0 || codePage == TextFileReader::defaultCodePage()) return 0;
    Westring probe;
    // Converting "A" tests support; only a failed conversion that yields nothing counts as an
    // error.
    if (!CodePage::toWide(codePage, "A", 1, probe) && probe.empty()) {
        error = EINVAL;
        return 0;
    }
    m_chosen = codePage;
    return codePage;
}
