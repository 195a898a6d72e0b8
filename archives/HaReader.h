/*
 * Declares the reader that lists HA archives from an archive source.
 */
#pragma once

#include "archives/ArchiveReader.h"

// HA archives.
class HaReader {
public:
    static ArchiveRead read(ArchiveSource& source, ArchiveListing& listing,
                            const std::wstring& fileName);
};
