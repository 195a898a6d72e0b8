/*
 * Lists a gzip file as a single member. It checks the fixed header and steps over the optional
 * extra field, name, comment and header CRC. It takes the time from the header and the
 * uncompressed size from the last four bytes.
 */
#include "archives/GzipReader.h"

#include "archives/SingleMemberName.h"

#include <cstring>
#include <string>

namespace {

// Flag bits of header byte 3.
enum : unsigned { kHeaderCrc = 0x02, kExtra = 0x04, kName = 0x08, kComment = 0x10 };
constexpr size_t kFixedSize = 10;
// At most this many bytes of the stored name are kept; the rest is still skipped.
constexpr size_t kMaxName = 1025;

// A name or comment longer than this is taken for a damaged header.
constexpr size_t kMaxText = 65536;

// Skips a zero-terminated text; false when it does not end in time.
bool skipText(ArchiveSource& source, int64_t& at, std::string* text, size_t most) {
    for (size_t n = 0; n < kMaxText; ++n) {
        int c = source.byteAt(at++);
        if (c < 0) return false;
        if (c == 0) return true;
        if (text && n < most) *text += char(c);
    }
    return false;
}

} // namespace

ArchiveRead GzipReader::read(ArchiveSource& source, ArchiveListing& listing,
                             const std::wstring& fileName) {
    unsigned char fixed[kFixedSize];
    // The magic and the one compression method gzip knows (deflate).
    if (!source.read(0, fixed, kFixedSize) || fixed[0] != 0x1F || fixed[1] != 0x8B || fixed[2] != 8)
        return ArchiveRead::kNotRecognised;
    unsigned flags = fixed[3];
    int64_t at = kFixedSize;
    std::string stored;
    bool ok = true;
    if (flags & kExtra) {
        unsigned char length[2];
        ok = source.read(at, length, 2);
        // The extra field is a two-byte length followed by that many bytes.
        at += 2 + (ok ? le16(length) : 0);
    }
    if (ok && (flags & kName)) ok = skipText(source, at, &stored, kMaxName);
    if (ok && (flags & kComment)) ok = skipText(source, at, nullptr, 0);
    if (flags & kHeaderCrc) at += 2;
    unsigned char trailer[4];
    // A header running past the end, or a file too short for the trailer, still counts as gzip but
    // lists nothing.
    if (!ok || at > source.size() || !source.read(source.size() - 4, trailer, 4))
        return ArchiveRead::kRecognised;
    MemberFields fields;
    // Everything after the header counts as compressed data.
    fields.compressedSize = uint64_t(source.size() - at);
    // The last four bytes hold the uncompressed size, modulo 2^32 in the gzip format.
    fields.size = le32(trailer);
    fields.setUnixTime(le32(fixed + 4));
    std::wstring name;
    if (!stored.empty()) {
        listing.decode(stored.data(), stored.size(), NameText::kEightBit, name);
        // Only the last component of a stored path is kept.
        size_t slash = name.find_last_of(L"/\\");
        if (slash != std::wstring::npos) name.erase(0, slash + 1);
    }
    // Without a usable stored name, the name is made from the file name.
    if (name.empty() || name == L"." || name == L"..")
        name = singleMemberName(fileName, L".gz", L".tgz");
    listing.add(name.data(), name.size(), fields);
    return ArchiveRead::kRecognised;
}
