#pragma once

#include "foundation/Westring.h"

// Path-name helpers; both '/' and '\\' count as separators when splitting.
class PathName {
public:
    // Text after the last separator (the whole text when there is none).
    static Westring namePart(const Westring& path);
    // Text before the last separator. "C:\x" gives "C:\" and "/x" gives "/";
    // no separator gives the empty string.
    static Westring directoryPart(const Westring& path);
    // Removes one trailing '/', except from the root "/" and from texts of
    // two or three characters whose second character is '/' ("//", "a/").
    static Westring withoutTrailingSeparator(const Westring& path);
    // Appends '/' unless the text is empty or already ends in '/'.
    static Westring withTrailingSeparator(const Westring& path);
    static bool isSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }
};
