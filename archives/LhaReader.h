#pragma once

#include "archives/ArchiveReader.h"

// LHarc / LHA archives with level 0, 1 and 2 headers.
class LhaReader {
public:
    static ArchiveRead read(ArchiveSource& source, ArchiveListing& listing,
                            const std::wstring& fileName);
};
