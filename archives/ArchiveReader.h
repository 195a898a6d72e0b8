#pragma once

#include "archives/ArchiveListing.h"
#include "archives/ArchiveSource.h"

#include <string>

// What a reader made of a file.
enum class ArchiveRead {
    kNotRecognised, // not this format; the next reader may try
    kRecognised,    // this format: the members are in the listing, or its error() says why not
};

// The ten native readers share this shape. `fileName` is the archive's own
// name without directory (one-member formats name their member after it).
// Every offset, size and length a reader takes from the file is checked
// against the source before use, and each step of a walk moves forward, so
// no file can make a reader loop.
using ArchiveReadFunction = ArchiveRead (*)(ArchiveSource& source, ArchiveListing& listing,
                                            const std::wstring& fileName);

// The offset of the first `signature` in the first `limit` bytes of a file
// that begins with "MZ" (an executable that carries the archive after
// itself), or -1.
int64_t findAfterExecutable(ArchiveSource& source, const char* signature, size_t length,
                            int64_t limit);
