#pragma once

#include <string>

// The member name of a one-member compressed file taken from the file's own
// name: `suffix` removed, `tarSuffix` replaced by ".tar" (letter case
// ignored), any other name kept whole.
std::wstring singleMemberName(const std::wstring& fileName, const wchar_t* suffix,
                              const wchar_t* tarSuffix);
