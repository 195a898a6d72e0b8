/*
 * Lists a ZIP's members from its central directory without reading member data. read finds where
 * the ZIP part starts, scans the tail for the end record, takes the directory bounds from it or
 * from the ZIP64 record it points to, then walks the central headers into MemberFields. Damage
 * found after recognition goes to listing.fail, yet the file still counts as recognised.
 */
#include "archives/ZipReader.h"

#include <cstring>
#include <vector>

namespace {

const char kLocal[] = "PK\3\4";
const char kEnd[] = "PK\5\6";
const char kCentral[] = "PK\1\2";
const char kLocator64[] = "PK\6\7";
const char kEnd64[] = "PK\6\6";

constexpr size_t kEndSize = 22;
constexpr size_t kCentralSize = 46;
constexpr int kMaxNameLength = 8191;

bool hasSignature(ArchiveSource& source, int64_t offset, const char* signature) {
    unsigned char bytes[4];
    return source.read(offset, bytes, 4) && std::memcmp(bytes, signature, 4) == 0;
}

// -1 when the file is no ZIP, else the length of an executable in front.
int64_t recognise(ArchiveSource& source) {
    // A local header at offset 0 or 4, or an end record at 0, means nothing precedes the ZIP data.
    if (hasSignature(source, 0, kLocal) || hasSignature(source, 0, kEnd)) return 0;
    if (hasSignature(source, 4, kLocal)) return 0;
    // Otherwise the result of findAfterExecutable is returned unchanged.
    return findAfterExecutable(source, kLocal, 4, 0x20000);
}

// The offset of the end record, searched backwards from the last byte.
int64_t findEndRecord(ArchiveSource& source) {
    // The window covers the last possible signature position and the 65535 bytes below it, in one
    // read. A 100-byte file gives last 96, lowest 0 and 100 bytes read; a file under 4 bytes gives
    // -1.
    int64_t last = source.size() - 4;
    int64_t lowest = last - 65535;
    if (lowest < 0) lowest = 0;
    if (last < lowest) return -1;
    std::vector<unsigned char> tail(size_t(last - lowest + 4));
    if (!source.read(lowest, tail.data(), tail.size())) return -1;
    // Searching backwards returns the signature at the highest offset in the window.
    for (int64_t at = last; at >= lowest; --at)
        if (std::memcmp(&tail[size_t(at - lowest)], kEnd, 4) == 0) return at;
    return -1;
}

// Where the central directory begins and ends, from the (ZIP64) end record.
bool locateDirectory(ArchiveSource& source, ArchiveListing& listing, int64_t endRecord,
                     int64_t& start, int64_t& end) {
    unsigned char record[kEndSize];
    if (!source.read(endRecord, record, kEndSize))
        return listing.fail("ZIP corrupt, cannot read file list");
    start = le32(record + 16);
    end = endRecord;
    // 0xFFFFFFFF in the 32-bit start field means the real start is in the ZIP64 end record, found
    // through the locator 20 bytes before this record.
    if (start == 0xFFFFFFFF) {
        unsigned char locator[20];
        unsigned char record64[56];
        if (source.read(endRecord - 20, locator, 20) && std::memcmp(locator, kLocator64, 4) == 0) {
            uint64_t at = le64(locator + 8);
            if (at < uint64_t(source.size()) && source.read(int64_t(at), record64, 56) &&
                std::memcmp(record64, kEnd64, 4) == 0) {
                // Masking the top bit keeps the start a non-negative int64_t; end becomes the
                // ZIP64 record, which follows the directory.
                start = int64_t(le64(record64 + 48) & 0x7FFFFFFFFFFFFFFF);
                end = int64_t(at);
            }
        }
    }
    if (start > source.size()) return listing.fail("ZIP corrupt, nonsense header read");
    return true;
}

// The extra fields of one central header: ZIP64 sizes and owner ids.
void readExtra(const unsigned char* extra, size_t length, const unsigned char* header,
               MemberFields& fields) {
    size_t at = 0;
    // Each record is a 16-bit id and a 16-bit size followed by its data; a record overrunning the
    // extra field ends the walk.
    while (at + 4 <= length) {
        unsigned id = le16(extra + at);
        size_t size = le16(extra + at + 2);
        const unsigned char* data = extra + at + 4;
        if (at + 4 + size > length) break;
        if (id == 0x0001) {
            // Only the fields whose 32-bit form is full are present, in
            // this order.
            size_t used = 0;
            // Header offset 24 holds the 32-bit uncompressed size, offset 20 the compressed one.
            if (le32(header + 24) == 0xFFFFFFFF && used + 8 <= size) {
                fields.size = le64(data + used);
                used += 8;
            }
            if (le32(header + 20) == 0xFFFFFFFF && used + 8 <= size)
                fields.compressedSize = le64(data + used);
        } else if (id == 0x000D && size >= 12 && size <= 256) {
            fields.owner = le16(data + 8);
            fields.group = le16(data + 10);
        } else if (id == 0x7875 && size <= 256 && size >= 1 && data[0] == 1) {
            // Layout: version 1, uid length, uid bytes, gid length, gid bytes, ids little-endian.
            // For 01 04 E8 03 00 00 04 E8 03 00 00, gidAt is 6, gidSize 4, and uid and gid are
            // both 1000.
            size_t uidSize = size >= 2 ? data[1] : 0;
            size_t gidAt = 2 + uidSize;
            if (uidSize <= 8 && gidAt < size) {
                size_t gidSize = data[gidAt];
                if (gidSize <= 8 && gidAt + 1 + gidSize <= size) {
                    uint64_t uid = 0, gid = 0;
                    for (size_t i = uidSize; i-- > 0;)
                        uid = uid << 8 | data[2 + i];
                    for (size_t i = gidSize; i-- > 0;)
                        gid = gid << 8 | data[gidAt + 1 + i];
                    fields.owner = uid;
                    fields.group = gid;
                }
            }
        }
        at += 4 + size;
    }
}

bool readMembers(ArchiveSource& source, ArchiveListing& listing, int64_t at, int64_t end,
                 int64_t prefix) {
    std::vector<unsigned char> variable;
    bool first = true;
    while (at < end) {
        unsigned char header[kCentralSize];
        if (!source.read(at, header, kCentralSize))
            return listing.fail("ZIP corrupt, cannot read file list");
        if (std::memcmp(header, kCentral, 4) != 0) {
            // Only the first header gets this retry, and only once, since first is then false.
            if (first && prefix > 0) {
                // Offsets counted from the start of the ZIP part of a
                // self-extractor.
                first = false;
                at += prefix;
                continue;
            }
            if (std::memcmp(header, kEnd, 4) == 0) return true;
            return listing.fail("ZIP corrupt, bad central directory");
        }
        first = false;
        size_t nameLength = le16(header + 28);
        size_t extraLength = le16(header + 30);
        size_t commentLength = le16(header + 32);
        if (nameLength > kMaxNameLength) return listing.fail("ZIP corrupt, cannot read file list");
        // The buffer is reused for every header; the comment is never read, only stepped over by
        // the advance below.
        variable.resize(nameLength + extraLength);
        if (!source.read(at + int64_t(kCentralSize), variable.data(), variable.size()))
            return listing.fail("ZIP corrupt, cannot read file list");
        MemberFields fields;
        fields.time = le16(header + 12);
        fields.date = le16(header + 14);
        fields.compressedSize = le32(header + 20);
        fields.size = le32(header + 24);
        readExtra(variable.data() + nameLength, extraLength, header, fields);
        // Flag bit 0x800 marks the name as UTF-8; otherwise it goes to the listing as 8-bit text.
        NameText text = le16(header + 8) & 0x800 ? NameText::kUtf8 : NameText::kEightBit;
        // When the listing refuses a member, the walk stops without reporting damage.
        if (!listing.add(reinterpret_cast<const char*>(variable.data()), nameLength, text, fields))
            return true;
        at += int64_t(kCentralSize + nameLength + extraLength + commentLength);
    }
    return true;
}

} // namespace

ArchiveRead ZipReader::read(ArchiveSource& source, ArchiveListing& listing, const std::wstring&) {
    int64_t prefix = recognise(source);
    if (prefix < 0) return ArchiveRead::kNotRecognised;
    int64_t endRecord = findEndRecord(source);
    if (endRecord < 0) {
        listing.fail("Central directory not found in");
        return ArchiveRead::kRecognised;
    }
    int64_t start = 0, end = 0;
    if (locateDirectory(source, listing, endRecord, start, end))
        readMembers(source, listing, start, end, prefix);
    return ArchiveRead::kRecognised;
}
