#pragma once

#include "archives/ArchiveReader.h"

// ACE archives, with or without an executable in front.
class AceReader {
public:
    static ArchiveRead read(ArchiveSource& source, ArchiveListing& listing,
                            const std::wstring& fileName);
};
