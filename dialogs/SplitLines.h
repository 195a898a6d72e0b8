#pragma once

#include <vector>

#include "foundation/Westring.h"

// Splits text at "\n" into lines without their line ends (a "\r" before the
// "\n" is dropped too). Text without a line end is one line; an empty text is
// one empty line.
std::vector<Westring> splitLines(const Westring& text);
