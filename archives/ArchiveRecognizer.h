#pragma once

#include "archives/ArchiveListing.h"
#include "archives/ArchiveSource.h"
#include "archives/ArchiveType.h"

#include <string>

// Tries the readers in type order; the first that recognises the source
// fills the listing. Returns the type, or kArchiveNone. A recognised
// archive may still have failed: listing.error() then says why.
class ArchiveRecognizer {
public:
    static int read(ArchiveSource& source, ArchiveListing& listing, const std::wstring& fileName);
    // One reader alone (tests and fuzzing); false when it did not recognise
    // the source.
    static bool readAs(int type, ArchiveSource& source, ArchiveListing& listing,
                       const std::wstring& fileName);
};
