#pragma once

#include "archives/ArchiveReader.h"

// Tar archives: ustar with its name prefix, GNU long names and pax paths.
class TarReader {
public:
    static ArchiveRead read(ArchiveSource& source, ArchiveListing& listing,
                            const std::wstring& fileName);
    // True when the 512-byte block carries a valid header checksum.
    static bool checksumMatches(const unsigned char* block);
};
