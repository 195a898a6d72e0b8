#include "archives/Bzip2Reader.h"

#include "archives/SingleMemberName.h"

#include <cstring>

ArchiveRead Bzip2Reader::read(ArchiveSource& source, ArchiveListing& listing,
                              const std::wstring& fileName) {
    // "BZh", the block size digit, then the magic of a first block or of
    // the end of an empty stream: three letters alone would take any text
    // that begins with them.
    static const unsigned char kBlock[] = {0x31, 0x41, 0x59, 0x26, 0x53, 0x59};
    static const unsigned char kEnd[] = {0x17, 0x72, 0x45, 0x38, 0x50, 0x90};
    unsigned char magic[10];
    if (!source.read(0, magic, sizeof magic) || magic[0] != 'B' || magic[1] != 'Z' ||
        magic[2] != 'h' || magic[3] < '1' || magic[3] > '9' ||
        (std::memcmp(magic + 4, kBlock, 6) != 0 && std::memcmp(magic + 4, kEnd, 6) != 0))
        return ArchiveRead::kNotRecognised;
    MemberFields fields;
    fields.compressedSize = uint64_t(source.size());
    std::wstring name = singleMemberName(fileName, L".bz2", L".tbz");
    listing.add(name.data(), name.size(), fields);
    return ArchiveRead::kRecognised;
}
