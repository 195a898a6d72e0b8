/*
 * Derives a member name from the archive's file name by matching suffixes case-insensitively with
 * towlower, trying the plain suffix before the tar one.
 */
#include "archives/SingleMemberName.h"

#include <cwchar>
#include <cwctype>

namespace {

bool endsWithNoCase(const std::wstring& text, const wchar_t* suffix) {
    size_t n = std::wcslen(suffix);
    // A name no longer than the suffix never matches, so a file named just ".gz" keeps its whole
    // name.
    if (text.size() <= n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::towlower(wint_t(text[text.size() - n + i])) != std::towlower(wint_t(suffix[i])))
            return false;
    return true;
}

} // namespace

std::wstring singleMemberName(const std::wstring& fileName, const wchar_t* suffix,
                              const wchar_t* tarSuffix) {
    if (endsWithNoCase(fileName, suffix))
        return fileName.substr(0, fileName.size() - std::wcslen(suffix));
    if (endsWithNoCase(fileName, tarSuffix))
        return fileName.substr(0, fileName.size() - std::wcslen(tarSuffix)) + L".tar";
    return fileName;
}
