#pragma once

// The archive types, in the order their readers try a file; each index is
// also the index of the archiver definition that extracts and compresses
// that type.
enum ArchiveType : int {
    kArchiveNone = -1,
    kArchiveZip = 0,
    kArchiveRar,
    kArchiveLharc,
    kArchiveArj,
    kArchiveAce,
    kArchiveHa,
    kArchiveGzip,
    kArchiveTar,
    kArchiveSevenZip,
    kArchiveBzip2,
    kArchiveTypeCount,
};

// "ZIP", "RAR", ... "BZIP2"; "" for kArchiveNone.
const wchar_t* archiveTypeName(int type);
