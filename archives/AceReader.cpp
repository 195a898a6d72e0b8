/*
 * Lists ACE members by walking the chain of header blocks that starts at the main header, at
 * offset 0 or after an executable stub. Each block begins with 4 bytes whose last two give the
 * size of the rest. File blocks become listing entries, and their packed data, or a block's added
 * data, is skipped to reach the next header. A failed read, a short block or an overrun ends the
 * walk but keeps the members listed so far, so a recognised archive always returns kRecognised.
 */
#include "archives/AceReader.h"

#include <cstring>
#include <vector>

namespace {

const char kSignature[] = "**ACE**";
constexpr size_t kSignatureAt = 7;
constexpr unsigned kMainType = 0;
constexpr unsigned kFileType = 1;
constexpr unsigned kAddedSize = 1;
constexpr uint32_t kDirectoryAttribute = 0x10;
constexpr size_t kFileFixedSize = 35;

bool signatureAt(ArchiveSource& source, int64_t block) {
    // Fourteen bytes cover the signature at offsets 7 to 13 and the block type at offset 4.
    unsigned char bytes[kSignatureAt + 7];
    return source.read(block, bytes, sizeof bytes) &&
           std::memcmp(bytes + kSignatureAt, kSignature, 7) == 0 && bytes[4] == kMainType;
}

int64_t recognise(ArchiveSource& source) {
    if (signatureAt(source, 0)) return 0;
    // The search gives where the signature starts; the block itself begins 7 bytes earlier, so a
    // hit before offset 7 cannot be a header.
    int64_t at = findAfterExecutable(source, kSignature, 7, 0x10000);
    if (at < int64_t(kSignatureAt) || !signatureAt(source, at - int64_t(kSignatureAt))) return -1;
    return at - int64_t(kSignatureAt);
}

bool addFile(ArchiveListing& listing, const std::vector<unsigned char>& block) {
    if (block.size() < kFileFixedSize) return false;
    const unsigned char* p = block.data();
    // The name length sits at offset 33 and the name follows the 35 fixed bytes.
    size_t nameLength = le16(p + 33);
    if (kFileFixedSize + nameLength > block.size()) return false;
    MemberFields fields;
    fields.compressedSize = le32(p + 7);
    fields.size = le32(p + 11);
    fields.setDosDateTime(le32(p + 15));
    fields.directory = le32(p + 19) & kDirectoryAttribute;
    return listing.add(reinterpret_cast<const char*>(p + kFileFixedSize), nameLength,
                       NameText::kEightBit, fields);
}

} // namespace

ArchiveRead AceReader::read(ArchiveSource& source, ArchiveListing& listing, const std::wstring&) {
    int64_t at = recognise(source);
    if (at < 0) return ArchiveRead::kNotRecognised;
    std::vector<unsigned char> block;
    for (;;) {
        unsigned char head[4];
        if (!source.read(at, head, 4)) break;
        size_t size = le16(head + 2);
        // A size under 3 cannot hold the type and flags, so it ends the walk.
        if (size < 3) break;
        block.resize(4 + size);
        if (!source.read(at, block.data(), block.size())) break;
        unsigned type = block[4];
        unsigned flags = le16(&block[5]);
        uint64_t added = 0;
        if (type == kFileType) {
            if (!addFile(listing, block)) break;
            // A file block's packed data follows its header; its length is the compressed size at
            // offset 7.
            added = le32(&block[7]);
        } else if (type != kMainType && (flags & kAddedSize) && block.size() >= 11) {
            added = le32(&block[7]);
        }
        uint64_t next = uint64_t(at) + block.size() + added;
        // A block claiming to reach past the end of the file stops the walk there.
        if (next > uint64_t(source.size())) break;
        at = int64_t(next);
    }
    return ArchiveRead::kRecognised;
}
