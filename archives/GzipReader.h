#pragma once

#include "archives/ArchiveReader.h"

// A gzip file as an archive of its one member.
class GzipReader {
public:
    static ArchiveRead read(ArchiveSource& source, ArchiveListing& listing,
                            const std::wstring& fileName);
};
