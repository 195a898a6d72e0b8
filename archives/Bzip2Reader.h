#pragma once

#include "archives/ArchiveReader.h"

// A bzip2 file as an archive of its one member.
class Bzip2Reader {
public:
    static ArchiveRead read(ArchiveSource& source, ArchiveListing& listing,
                            const std::wstring& fileName);
};
