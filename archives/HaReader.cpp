#include "archives/HaReader.h"

#include <cstring>
#include <string>

namespace {

constexpr size_t kFixedSize = 17;
constexpr size_t kMaxText = 300;
constexpr unsigned kDirectoryMethod = 0x0E;

// A zero-terminated text of at most kMaxText bytes at `at`; false when it
// does not end in time.
bool readText(ArchiveSource& source, int64_t at, std::string& text) {
    char bytes[kMaxText + 1];
    size_t got = source.readSome(at, bytes, sizeof bytes);
    const void* zero = std::memchr(bytes, 0, got);
    if (!zero) return false;
    text.assign(bytes, size_t(static_cast<const char*>(zero) - bytes));
    return true;
}

// Reads the header at `at`; false at the end or on a malformed header.
bool readHeader(ArchiveSource& source, ArchiveListing& listing, int64_t at, int64_t& next) {
    unsigned char fixed[kFixedSize];
    if (!source.read(at, fixed, kFixedSize)) return false;
    if ((fixed[0] >> 4) >= 3) return false;
    std::string path, name;
    int64_t pathAt = at + int64_t(kFixedSize);
    if (!readText(source, pathAt, path)) return false;
    int64_t nameAt = pathAt + int64_t(path.size()) + 1;
    if (!readText(source, nameAt, name)) return false;
    int64_t infoAt = nameAt + int64_t(name.size()) + 1;
    int info = source.byteAt(infoAt);
    if (info < 0) return false;
    for (char& c : path)
        if (static_cast<unsigned char>(c) == 0xFF) c = '/';
    if (!path.empty() && path.back() != '/') path += '/';
    MemberFields fields;
    fields.directory = (fixed[0] & 15) == kDirectoryMethod;
    fields.compressedSize = le32(fixed + 1);
    fields.size = le32(fixed + 5);
    fields.setUnixTime(le32(fixed + 13));
    std::string full = path + name;
    if (fields.directory) full += '/';
    if (!listing.add(full.data(), full.size(), NameText::kEightBit, fields)) return false;
    next = infoAt + 1 + info + int64_t(le32(fixed + 1));
    return next <= source.size();
}

} // namespace

ArchiveRead HaReader::read(ArchiveSource& source, ArchiveListing& listing, const std::wstring&) {
    unsigned char head[4 + kFixedSize];
    if (!source.read(0, head, sizeof head) || head[0] != 'H' || head[1] != 'A') {
        return ArchiveRead::kNotRecognised;
    }
    // Two letters are a weak mark: a text that happens to begin with "HA"
    // is no archive unless a plausible first header follows.
    if ((head[4] >> 4) >= 3) return ArchiveRead::kNotRecognised;
    int64_t at = 4, next = 0;
    while (readHeader(source, listing, at, next))
        at = next;
    return ArchiveRead::kRecognised;
}
