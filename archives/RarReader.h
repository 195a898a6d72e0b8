#pragma once

#include "archives/ArchiveReader.h"

// RAR archives in the block format of versions 1.5 to 4.x, with Unicode
// names.
class RarReader {
public:
    static ArchiveRead read(ArchiveSource& source, ArchiveListing& listing,
                            const std::wstring& fileName);
    // Decodes RAR's compact Unicode form of a name: `encoded` follows the
    // zero byte after the 8-bit name `ascii`.
    static std::wstring decodeUnicodeName(const unsigned char* ascii, size_t asciiLength,
                                          const unsigned char* encoded, size_t encodedLength);
};
