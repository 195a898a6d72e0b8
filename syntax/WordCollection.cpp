/*
 * Compares word keys with wcscmp, or with wcscasecmp when case is ignored.
 */
#include "syntax/WordCollection.h"

#include <cwchar>

int WordCollection::compareKeys(const wchar_t* a, const wchar_t* b) const {
    return m_ignoreCase ? wcscasecmp(a, b) : wcscmp(a, b);
}
