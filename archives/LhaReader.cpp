/*
 * Lists LHA archives by walking their headers one after another. recognise() finds the first
 * header, either at offset 0 or within an executable's first 64 KiB. readHeader() decodes one
 * header of level 0, 1 or 2 and takes names from extended headers through readExtended(). It adds
 * the member unless isIgnored() matches, then computes where the next header starts. The walk ends
 * at a zero byte, at the end of the file or at the first header that fails.
 */
#include "archives/LhaReader.h"

#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

namespace {

// The fixed part of a level 2 header; the buffer also has room for a level 0 or 1 header, whose
// size byte allows at most 255 + 2 bytes.
constexpr size_t kLevel2BaseSize = 26;

// "-lh" at offset 2 and "-" at offset 6 of a header.
bool methodAt(ArchiveSource& source, int64_t header) {
    unsigned char bytes[7];
    return source.read(header, bytes, 7) && bytes[2] == '-' && bytes[3] == 'l' && bytes[4] == 'h' &&
           bytes[6] == '-';
}

int64_t recognise(ArchiveSource& source) {
    if (methodAt(source, 0)) return 0;
    if (source.byteAt(0) != 'M' || source.byteAt(1) != 'Z') return -1;
    // In a self-extractor the method "-lh?-" starts two bytes into the header.
    std::vector<unsigned char> head(0x10000 + 7);
    size_t got = source.readSome(0, head.data(), head.size());
    // The pattern needs five bytes from i, and a match means the header begins two bytes earlier:
    // "-lh5-" at 0x1234 puts the header at 0x1232.
    for (size_t i = 2; i + 5 <= got && i < 0x10000; ++i)
        if (head[i] == '-' && head[i + 1] == 'l' && head[i + 2] == 'h' && head[i + 4] == '-')
            return int64_t(i) - 2;
    return -1;
}

bool isIgnored(const std::wstring& directory, const std::wstring& name) {
    // Case-insensitive equality: a member in a directory named EAS, or named Apply-Ea.Cmd, is left
    // out of the listing, but the walk goes on past it.
    auto same = [](const std::wstring& a, const wchar_t* b) {
        size_t n = std::wcslen(b);
        if (a.size() != n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::towlower(wint_t(a[i])) != std::towlower(wint_t(b[i]))) return false;
        return true;
    };
    return same(directory, L"EAS") || same(name, L"Apply-Ea.Cmd");
}

// The name and directory of a member, from its base header and extended
// headers; the directory comes with "/" after each component.
struct LhaNames {
    std::string name;
    std::string directory;
};

// Walks the extended headers of levels 1 and 2, each "size, type, data"
// with the size of the next at its end (the size counts the whole header).
// Returns false when one lies outside `limit`.
bool readExtended(ArchiveSource& source, int64_t at, size_t firstSize, int64_t limit,
                  LhaNames& names, int64_t& end) {
    size_t size = firstSize;
    std::vector<unsigned char> data;
    while (size != 0) {
        // Each extended header holds at least its type byte and the two-byte next size; a size of
        // 8 leaves 5 bytes of data.
        if (size < 3 || at + int64_t(size) > limit) return false;
        data.resize(size);
        if (!source.read(at, data.data(), size)) return false;
        const char* body = reinterpret_cast<const char*>(data.data() + 1);
        size_t bodySize = size - 3;
        if (data[0] == 0x01) {
            names.name.assign(body, bodySize);
        } else if (data[0] == 0x02) {
            names.directory.assign(body, bodySize);
            // 0xFF separates directory components in the stored path.
            for (char& c : names.directory)
                if (static_cast<unsigned char>(c) == 0xFF) c = '/';
            if (!names.directory.empty() && names.directory.back() != '/') names.directory += '/';
        }
        at += int64_t(size);
        // The last two bytes give the size of the next extended header; 0 ends the chain.
        size = le16(data.data() + size - 2);
    }
    end = at;
    return true;
}

bool isDirectoryMethod(const unsigned char* header) {
    return std::memcmp(header + 2, "-lhd-", 5) == 0;
}

// Reads the header at `at`; false at the end of the list. `next` is where
// the following header starts.
bool readHeader(ArchiveSource& source, ArchiveListing& listing, int64_t at, int64_t& next) {
    unsigned char header[kLevel2BaseSize + 256];
    // These 22 bytes cover the common fields: packed size at 7, original size at 11, time at 15
    // and level at 20.
    if (!source.read(at, header, 22)) return false;
    unsigned level = header[20];
    uint64_t packed = le32(header + 7);
    MemberFields fields;
    fields.size = le32(header + 11);
    LhaNames names;
    int64_t dataStart = 0;
    if (level == 0 || level == 1) {
        size_t headerSize = header[0];
        // Byte 0 counts the header without its first two bytes.
        if (headerSize == 0 || !source.read(at, header, headerSize + 2)) return false;
        size_t nameLength = header[21];
        if (22 + nameLength > headerSize + 2) return false;
        names.name.assign(reinterpret_cast<const char*>(header + 22), nameLength);
        fields.setDosDateTime(le32(header + 15));
        dataStart = at + 2 + int64_t(headerSize);
        if (level == 1) {
            // The extended headers follow and count in the packed size.
            if (headerSize + 2 < 27 + nameLength) return false;
            size_t firstSize = le16(header + headerSize);
            int64_t end = 0;
            if (!readExtended(source, dataStart, firstSize, source.size(), names, end))
                return false;
            // Example: a packed size of 1000 with 30 bytes of extended headers leaves 970 bytes of
            // data.
            uint64_t extended = uint64_t(end - dataStart);
            if (extended > packed) return false;
            packed -= extended;
            dataStart = end;
        }
    } else if (level == 2) {
        size_t totalSize = le16(header);
        // Level 2 keeps a two-byte total header size at offset 0 and the first extended size at
        // offset 24; extended headers may not run past that total.
        if (totalSize < kLevel2BaseSize || !source.read(at, header, kLevel2BaseSize)) return false;
        fields.setUnixTime(le32(header + 15));
        int64_t end = 0;
        if (!readExtended(source, at + int64_t(kLevel2BaseSize), le16(header + 24),
                          at + int64_t(totalSize), names, end))
            return false;
        dataStart = at + int64_t(totalSize);
    } else {
        return false;
    }
    fields.compressedSize = packed;
    // "-lhd-" marks a directory, which gets size 0 and a trailing "/".
    fields.directory = isDirectoryMethod(header);
    if (fields.directory) fields.size = 0;
    std::string path = names.directory + names.name;
    if (fields.directory && !path.empty() && path.back() != '/') path += '/';
    std::wstring directory, name;
    listing.decode(names.directory.data(), names.directory.size(), NameText::kEightBit, directory);
    listing.decode(names.name.data(), names.name.size(), NameText::kEightBit, name);
    // The decoded names serve only the ignore test, for which the directory drops its trailing
    // "/".
    if (!directory.empty() && directory.back() == L'/') directory.pop_back();
    if (!isIgnored(directory, name) &&
        !listing.add(path.data(), path.size(), NameText::kEightBit, fields))
        return false;
    next = dataStart + int64_t(packed);
    // A header that would not move forward ends the walk instead of looping.
    return next > at;
}

} // namespace

ArchiveRead LhaReader::read(ArchiveSource& source, ArchiveListing& listing, const std::wstring&) {
    int64_t at = recognise(source);
    if (at < 0) return ArchiveRead::kNotRecognised;
    int64_t next = 0;
    // A zero byte, or no byte at all, where a header would start ends the list.
    while (source.byteAt(at) > 0 && readHeader(source, listing, at, next))
        at = next;
    return ArchiveRead::kRecognised;
}
