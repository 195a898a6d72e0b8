/*
 * Lists ARJ archives. recognise finds the main header either at offset 0, or within the first
 * 0x20000 bytes after an "MZ" executable. readHeader reads one basic header and steps past its
 * extended headers, and addMember takes the name and fields from it. The walk skips the main
 * header. It then adds members until a header is missing or malformed, or a member's data would
 * run past the end.
 */
#include "archives/ArjReader.h"

#include <cstring>
#include <vector>

namespace {

constexpr size_t kMaxBasicHeader = 2600;
constexpr unsigned kMainHeaderType = 2;
constexpr unsigned kDirectoryType = 3;

bool isHeaderId(const unsigned char* p) {
    return p[0] == 0x60 && p[1] == 0xEA;
}

int64_t recognise(ArchiveSource& source) {
    unsigned char head[2];
    if (source.read(0, head, 2) && isHeaderId(head)) return 0;
    if (source.byteAt(0) != 'M' || source.byteAt(1) != 'Z') return -1;
    // The 11 spare bytes let a candidate just below 0x20000 be checked in full.
    std::vector<unsigned char> bytes(0x20000 + 11);
    size_t got = source.readSome(0, bytes.data(), bytes.size());
    // The first header id that starts a plausible main header.
    for (size_t i = 2; i + 11 <= got && i < 0x20000; ++i) {
        if (!isHeaderId(&bytes[i])) continue;
        size_t basicSize = le16(&bytes[i + 2]);
        // A plausible header has a size below kMaxBasicHeader, a first-header size below 41 and
        // header type 2.
        if (basicSize > 0 && basicSize < kMaxBasicHeader && bytes[i + 4] < 41 &&
            bytes[i + 10] == kMainHeaderType)
            return int64_t(i);
    }
    return -1;
}

// Reads the header at `at` into `basic` (without id and size); 0 at the end
// of the archive or when it cannot be read. `next` is the offset after the
// header's CRC and its extended headers.
size_t readHeader(ArchiveSource& source, int64_t at, std::vector<unsigned char>& basic,
                  int64_t& next) {
    unsigned char head[4];
    if (!source.read(at, head, 4) || !isHeaderId(head)) return 0;
    size_t size = le16(head + 2);
    if (size == 0 || size >= kMaxBasicHeader) return 0;
    basic.resize(size);
    if (!source.read(at + 4, basic.data(), size)) return 0;
    // Example: a header at 100 with size 40 puts the first extended-size field at 148.
    int64_t offset = at + 4 + int64_t(size) + 4;
    for (;;) {
        unsigned char extended[2];
        if (!source.read(offset, extended, 2)) return 0;
        size_t extendedSize = le16(extended);
        offset += 2;
        if (extendedSize == 0) break;
        // Each non-empty extended header is followed by 4 more bytes; a zero size ends the chain.
        offset += int64_t(extendedSize) + 4;
    }
    next = offset;
    return size;
}

bool addMember(ArchiveListing& listing, const std::vector<unsigned char>& basic) {
    size_t firstSize = basic[0];
    // basic[0] is the first header's size; the name starts right after it, so that size must lie
    // inside the header.
    if (basic.size() < 20 || firstSize < 20 || firstSize >= basic.size()) return false;
    const char* name = reinterpret_cast<const char*>(basic.data() + firstSize);
    const void* zero = std::memchr(name, 0, basic.size() - firstSize);
    size_t nameLength =
        zero ? size_t(static_cast<const char*>(zero) - name) : basic.size() - firstSize;
    MemberFields fields;
    fields.directory = basic[6] == kDirectoryType;
    fields.setDosDateTime(le32(basic.data() + 8));
    fields.compressedSize = le32(basic.data() + 12);
    fields.size = le32(basic.data() + 16);
    return listing.add(name, nameLength, NameText::kEightBit, fields);
}

} // namespace

ArchiveRead ArjReader::read(ArchiveSource& source, ArchiveListing& listing, const std::wstring&) {
    int64_t at = recognise(source);
    if (at < 0) return ArchiveRead::kNotRecognised;
    std::vector<unsigned char> basic;
    int64_t next = 0;
    if (!readHeader(source, at, basic, next)) return ArchiveRead::kRecognised;
    at = next; // past the main header
    while (readHeader(source, at, basic, next) && addMember(listing, basic)) {
        // The member's data (compressed size at 12) follows its headers. The unsigned sum is
        // checked against the source size before the next header.
        uint64_t after = uint64_t(next) + le32(basic.data() + 12);
        if (after > uint64_t(source.size())) break;
        at = int64_t(after);
    }
    return ArchiveRead::kRecognised;
}
