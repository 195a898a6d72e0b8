#pragma once

#include "archives/ArchiveReader.h"

// 7-Zip archives. The archive database (often itself compressed) is read
// with libarchive, which lists the members without unpacking their data.
class SevenZipReader {
public:
    static ArchiveRead read(ArchiveSource& source, ArchiveListing& listing,
                            const std::wstring& fileName);
};
