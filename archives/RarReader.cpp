/*
 * Lists RAR archives in the block format that starts with the seven-byte signature. recognise()
 * finds the signature at offset 0 or after an executable stub. walkBlocks() steps from block to
 * block by each header's size plus any data that follows it. addFile() turns each file header into
 * a member, using decodeUnicodeName() for names stored in packed wide form. The walk ends at the
 * end-of-archive block, at the end of the file or with a listing failure.
 */
#include "archives/RarReader.h"

#include <cstring>
#include <vector>

namespace {

const char kSignature[] = "Rar!\x1A\x07\x00";
constexpr size_t kSignatureSize = 7;
constexpr size_t kBaseSize = 7;
// File headers longer than this are taken as malformed.
constexpr size_t kMaxFileHeader = 0x2000;

// Block types, then flag bits of a block's two-byte flags word.
enum : unsigned {
    kMainHeader = 0x73,
    kFileHeader = 0x74,
    kEndOfArchive = 0x7B,
    kLongBlock = 0x8000,
    kLargeSizes = 0x100,
    kUnicodeName = 0x200,
    kDirectoryMask = 0xE0,
};

int64_t recognise(ArchiveSource& source) {
    char head[kSignatureSize];
    if (source.read(0, head, kSignatureSize) && std::memcmp(head, kSignature, kSignatureSize) == 0)
        return 0;
    // Otherwise the search is left to findAfterExecutable; read() takes a negative result as no
    // RAR archive.
    return findAfterExecutable(source, kSignature, kSignatureSize, 0x20000);
}

// Adds the member of a file header already read whole.
bool addFile(ArchiveListing& listing, const unsigned char* header, size_t size, unsigned flags,
             uint64_t& packed) {
    // With large sizes, the high 32 bits of the packed and unpacked sizes sit at 32 and 36, which
    // moves the name from 32 to 40. Example: low 0x10 and high 1 give 0x100000010.
    size_t nameAt = flags & kLargeSizes ? 40 : 32;
    if (size < nameAt) return listing.fail("Error in RAR header");
    packed = le32(header + 7);
    uint64_t unpacked = le32(header + 11);
    if (flags & kLargeSizes) {
        packed |= uint64_t(le32(header + 32)) << 32;
        unpacked |= uint64_t(le32(header + 36)) << 32;
    }
    // The name length at 26 must fit inside the header that was read.
    size_t nameLength = le16(header + 26);
    if (nameAt + nameLength > size) return listing.fail("Error in RAR header");
    MemberFields fields;
    fields.size = unpacked;
    fields.compressedSize = packed;
    fields.setDosDateTime(le32(header + 20));
    // A directory has all three bits of 0xE0 set.
    fields.directory = (flags & kDirectoryMask) == kDirectoryMask;
    const unsigned char* name = header + nameAt;
    if (flags & kUnicodeName) {
        const void* zero = std::memchr(name, 0, nameLength);
        // With a zero byte, the field holds an eight-bit name, the zero and then the packed wide
        // form.
        if (zero) {
            size_t ascii = size_t(static_cast<const unsigned char*>(zero) - name);
            std::wstring wide =
                RarReader::decodeUnicodeName(name, ascii, name + ascii + 1, nameLength - ascii - 1);
            return listing.add(wide.data(), wide.size(), fields);
        }
        // No zero byte: the whole field is UTF-8.
        return listing.add(reinterpret_cast<const char*>(name), nameLength, NameText::kUtf8,
                           fields);
    }
    return listing.add(reinterpret_cast<const char*>(name), nameLength, NameText::kEightBit,
                       fields);
}

void walkBlocks(ArchiveSource& source, ArchiveListing& listing, int64_t at) {
    std::vector<unsigned char> header;
    bool first = true;
    for (;;) {
        unsigned char base[kBaseSize + 4];
        if (!source.read(at, base, kBaseSize)) return;
        // The base block: type at 2, flags at 3, header size at 5.
        unsigned type = base[2];
        unsigned flags = le16(base + 3);
        size_t size = le16(base + 5);
        if (size < kBaseSize) {
            listing.fail("Error in RAR header");
            return;
        }
        // The first block after the signature must be the main header.
        if (first && type != kMainHeader) {
            listing.fail("Error in RAR header");
            return;
        }
        first = false;
        uint64_t added = 0;
        if (type == kFileHeader) {
            if (size > kMaxFileHeader) {
                listing.fail("Error in RAR header");
                return;
            }
            header.resize(size);
            if (!source.read(at, header.data(), size)) return;
            // For a file header the packed data follows it, so the packed size moves the walk
            // along.
            if (!addFile(listing, header.data(), size, flags, added)) return;
        } else if (type == kEndOfArchive) {
            return;
        } else if (flags & kLongBlock) {
            // Other long blocks carry a four-byte data size at offset 7.
            if (size < kBaseSize + 4 || !source.read(at, base, kBaseSize + 4)) return;
            added = le32(base + 7);
        }
        uint64_t next = uint64_t(at) + size + added;
        // A block that reaches past the end stops the walk without failing the listing.
        if (next > uint64_t(source.size())) return;
        at = int64_t(next);
    }
}

} // namespace

std::wstring RarReader::decodeUnicodeName(const unsigned char* ascii, size_t asciiLength,
                                          const unsigned char* encoded, size_t encodedLength) {
    std::wstring name;
    if (encodedLength == 0) return name;
    // A name field is at most 64 KiB, so no name is longer than this.
    const size_t most = 65536;
    // The first encoded byte is the high byte used by operation 1 and by corrected runs. After it,
    // each flag byte gives four two-bit operations, highest bits first.
    unsigned high = encoded[0];
    size_t at = 1;
    unsigned flags = 0;
    int flagBits = 0;
    while (at < encodedLength && name.size() < most) {
        if (flagBits == 0) {
            flags = encoded[at++];
            flagBits = 8;
        }
        // Operation 0 takes one byte as a character. Operation 1 takes one byte plus high << 8:
        // 0x10 with high 0x04 gives 0x0410. Operation 2 takes two bytes, little-endian. Operation
        // 3 copies a run from the eight-bit name, starting at the current length.
        switch (flags >> 6) {
        case 0:
            // Input cut short returns what has been decoded so far.
            if (at >= encodedLength) return name;
            name += wchar_t(encoded[at++]);
            break;
        case 1:
            if (at >= encodedLength) return name;
            name += wchar_t(encoded[at++] + (high << 8));
            break;
        case 2:
            if (at + 1 >= encodedLength) return name;
            name += wchar_t(encoded[at] + (encoded[at + 1] << 8));
            at += 2;
            break;
        default: {
            if (at >= encodedLength) return name;
            unsigned length = encoded[at++];
            // A length byte with 0x80 set copies (length & 0x7F) + 2 characters, each shifted by
            // the correction byte modulo 256 and given the high byte. Otherwise length + 2
            // characters are copied unchanged: 0x03 copies five.
            if (length & 0x80) {
                if (at >= encodedLength) return name;
                unsigned correction = encoded[at++];
                for (length = (length & 0x7F) + 2; length > 0 && name.size() < asciiLength;
                     --length)
                    name += wchar_t(((ascii[name.size()] + correction) & 0xFF) + (high << 8));
            } else {
                for (length += 2; length > 0 && name.size() < asciiLength; --length)
                    name += wchar_t(ascii[name.size()]);
            }
            break;
        }
        }
        // Shifts the next operation into the top two bits.
        flags = (flags << 2) & 0xFF;
        flagBits -= 2;
    }
    return name;
}

ArchiveRead RarReader::read(ArchiveSource& source, ArchiveListing& listing, const std::wstring&) {
    int64_t start = recognise(source);
    if (start < 0) return ArchiveRead::kNotRecognised;
    // Blocks start right after the signature.
    walkBlocks(source, listing, start + int64_t(kSignatureSize));
    return ArchiveRead::kRecognised;
}
