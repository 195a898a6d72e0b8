#include "archives/Bzip2Reader.h"

#include "archives/SingleMemberName.h"

ArchiveRead Bzip2Reader::read(ArchiveSource& source, ArchiveListing& listing,
                              const std::wstring& fileName) {
    unsigned char magic[3];
    if (!source.read(0, magic, 3) || magic[0] != 'B' || magic[1] != 'Z' || magic[2] != 'h')
        return ArchiveRead::kNotRecognised;
    MemberFields fields;
    fields.compressedSize = uint64_t(source.size());
    std::wstring name = singleMemberName(fileName, L".bz2", L".tbz");
    listing.add(name.data(), name.size(), fields);
    return ArchiveRead::kRecognised;
}
