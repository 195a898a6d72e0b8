#pragma once

#include "archives/CArchive.h"
#include "tests/support/TempDir.h"

#include <string>
#include <vector>

namespace test {

// Every member of an open archive as "path" (a directory with "/" after it)
// followed by " " and its size, in store order.
std::vector<std::string> members(const CArchive& archive);
// The files alone, as "path size", sorted.
std::vector<std::string> files(const CArchive& archive);
// One directory level as a panel reads it: "..", then the names (a
// directory with "/" after it) in character order.
std::vector<std::string> level(CArchive& archive, const char* directory);
// Writes bytes to a file in dir and opens it; the result of open().
int openBytes(CArchive& archive, const TempDir& dir, const std::string& name,
              const std::string& bytes);
std::string fixture(const char* name);
std::string utf8(const wchar_t* text);

} // namespace test
