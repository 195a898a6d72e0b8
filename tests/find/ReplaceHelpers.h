/*
 * Shorthands for the replace tests: a UTF-8 path as a Westring, and replace options with only the
 * search text and the replacement set.
 */
#pragma once

#include "find/MultiFileReplace.h"

#include <string>

namespace findtest {

inline Westring wide(const std::string& path) {
    return Westring::fromUtf8(path.c_str());
}

inline MultiFileReplace::Options options(const wchar_t* text, const wchar_t* replacement) {
    MultiFileReplace::Options o;
    o.text = text;
    o.replacement = replacement;
    return o;
}

} // namespace findtest
