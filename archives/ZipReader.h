#pragma once

#include "archives/ArchiveReader.h"

// ZIP archives, ZIP64 included, with or without an executable in front.
class ZipReader {
public:
    static ArchiveRead read(ArchiveSource& source, ArchiveListing& listing,
                            const std::wstring& fileName);
};
