/*
 * Sends a source to the format readers through a table indexed by archive type. A type number
 * picks its reader directly, and read() tries the readers in index order, stopping at the first
 * that recognises the file.
 */
#include "archives/ArchiveRecognizer.h"

#include "archives/AceReader.h"
#include "archives/ArjReader.h"
#include "archives/Bzip2Reader.h"
#include "archives/GzipReader.h"
#include "archives/HaReader.h"
#include "archives/LhaReader.h"
#include "archives/RarReader.h"
#include "archives/SevenZipReader.h"
#include "archives/TarReader.h"
#include "archives/ZipReader.h"

namespace {

// The order must match ArchiveType and archiveTypeName: index 0 is ZIP, 6 is GZIP and 9 is BZIP2.
const ArchiveReadFunction kReaders[kArchiveTypeCount] = {
    ZipReader::read, RarReader::read,  LhaReader::read, ArjReader::read,      AceReader::read,
    HaReader::read,  GzipReader::read, TarReader::read, SevenZipReader::read, Bzip2Reader::read,
};

} // namespace

bool ArchiveRecognizer::readAs(int type, ArchiveSource& source, ArchiveListing& listing,
                               const std::wstring& fileName) {
    if (type < 0 || type >= kArchiveTypeCount) return false;
    return kReaders[type](source, listing, fileName) == ArchiveRead::kRecognised;
}

int ArchiveRecognizer::read(ArchiveSource& source, ArchiveListing& listing,
                            const std::wstring& fileName) {
    for (int type = 0; type < kArchiveTypeCount; ++type)
        if (readAs(type, source, listing, fileName)) return type;
    return kArchiveNone;
}
