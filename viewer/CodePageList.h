#pragma once

#include "foundation/Estring.h"

// The viewer's list of code pages to cycle through ("TranslateCP", such as
// "1251,866,1252"), and the choice it last made, kept while the program
// runs. Application thread only.
class CodePageList {
public:
    static CodePageList& shared();

    // Takes the next entry of the list, going back to the first after the
    // last. Returns the code page to show: the entry's number, or 0 (the
    // system code page) for an empty entry, one equal to the system code
    // page, or one the system cannot convert (error is then set to its errno
    // value, else 0).
    int takeNext(const Estring& list, int& error);
    // Starts again at the first entry.
    void restart() { m_index = 0; }
    // The code page last taken (0: none).
    int chosen() const { return m_chosen; }
    // File find's code page field sets the same choice.
    void setChosen(int codePage) { m_chosen = codePage; }

private:
    int m_index = 0;
    int m_chosen = 0;
};
