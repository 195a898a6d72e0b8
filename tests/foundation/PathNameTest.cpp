/*
 * Tests the PathName helpers, each of which takes a path and returns a new string, by running
 * tables of input and expected output through check. Both '/' and '\\' act as separators.
 */
#include "foundation/PathName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const wchar_t* path;
    const wchar_t* result;
};

// Takes each helper as a plain function pointer and compares results as std::wstring, so a
// mismatch prints both texts; the trace shows the input path in UTF-8.
void check(Westring (*helper)(const Westring&), const std::initializer_list<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "path " << std::string(Westring(c.path).toUtf8().c_str()));
        EXPECT_EQ(std::wstring(helper(Westring(c.path)).c_str()), std::wstring(c.result));
    }
}

} // namespace

TEST(PathName, NamePart) {
    check(PathName::namePart, {{L"/usr/lib/x.so", L"x.so"},
                               {L"name", L"name"},
                               {L"dir/", L""},
                               {L"a\\b", L"b"},
                               {L"", L""}});
}

TEST(PathName, DirectoryPart) {
    // The last separator of either kind splits the path, and when the directory is a root, "/" or
    // a drive such as "C:\\", it keeps its separator.
    check(PathName::directoryPart, {{L"/usr/lib/x.so", L"/usr/lib"},
                                    {L"name", L""},
                                    {L"/usr", L"/"},
                                    {L"/", L"/"},
                                    {L"C:\\x", L"C:\\"},
                                    {L"C:\\", L"C:\\"},
                                    {L"a\\b/c", L"a\\b"},
                                    {L"ab/c", L"ab"}});
}

TEST(PathName, WithoutTrailingSeparator) {
    // Only one trailing separator is removed; in these rows, paths of up to two characters and
    // paths made only of separators come back unchanged.
    check(PathName::withoutTrailingSeparator, {{L"/usr/", L"/usr"},
                                               {L"/usr", L"/usr"},
                                               {L"/usr//", L"/usr/"},
                                               {L"/", L"/"},
                                               {L"//", L"//"},
                                               {L"///", L"///"},
                                               {L"a/", L"a/"},
                                               {L"ab/", L"ab"},
                                               {L"a\\", L"a\\"},
                                               {L"", L""}});
}

TEST(PathName, WithTrailingSeparator) {
    check(PathName::withTrailingSeparator,
          {{L"/usr", L"/usr/"}, {L"/usr/", L"/usr/"}, {L"/", L"/"}, {L"", L""}});
}
