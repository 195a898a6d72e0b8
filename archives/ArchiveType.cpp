/*
 * Maps a type index to its display name. Out-of-range values, kArchiveNone included, give an empty
 * string.
 */
#include "archives/ArchiveType.h"

const wchar_t* archiveTypeName(int type) {
    static const wchar_t* const kNames[kArchiveTypeCount] = {
        L"ZIP", L"RAR", L"LHARC", L"ARJ", L"ACE", L"HA", L"GZIP", L"TAR", L"7ZIP", L"BZIP2"};
    return type >= 0 && type < kArchiveTypeCount ? kNames[type] : L"";
}
