#pragma once

#include "foundation/Westring.h"

// The character that marks a cut text; the console shows it as a right-pointing
// triangle.
constexpr wchar_t kCutMark = 16;

// Shortens text in place to at most max characters so that a path fits into a
// box. An absolute path keeps its first component and its end:
// "/home/user/projects/file.txt" at 20 becomes "/home/...ts/file.txt". Other
// texts, and paths too short for that form, are cut to max characters with the
// last one replaced by kCutMark.
void shortenPath(Westring& text, int max);
