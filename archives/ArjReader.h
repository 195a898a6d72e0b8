#pragma once

#include "archives/ArchiveReader.h"

// ARJ archives, with or without an executable in front.
class ArjReader {
public:
    static ArchiveRead read(ArchiveSource& source, ArchiveListing& listing,
                            const std::wstring& fileName);
};
