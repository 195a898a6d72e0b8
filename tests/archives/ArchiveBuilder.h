#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test {

// One member of an archive built byte by byte.
struct BuiltMember {
    std::string path; // as stored ("\" and "/" kept as given)
    std::string data; // stored uncompressed
    bool directory = false;
    uint32_t dosTime = 0x52CF6C5C; // 2021-06-15 13:34:56 (DOS date high, time low)
};

// Archives of the formats that no packaged program writes (or that a test
// must shape exactly), built from the published header layouts. Members are
// stored, not compressed: listings never look at member data.
class ArchiveBuilder {
public:
    static std::string zip(const std::vector<BuiltMember>& members, bool utf8Flag = false);
    // RAR 1.5-4.x; with `unicode` the names carry the Unicode form (given
    // here as UTF-8) after an 8-bit form made of '?'.
    static std::string rar(const std::vector<BuiltMember>& members, bool unicode = false);
    static std::string ace(const std::vector<BuiltMember>& members);
    static std::string ha(const std::vector<BuiltMember>& members);
    // LHA with headers of `level` 0, 1 or 2; levels 1 and 2 keep the
    // directory in an extended header.
    static std::string lha(const std::vector<BuiltMember>& members, int level);
    // A ZIP whose one member "big.bin" is `size` bytes (over 4 GiB) and
    // whose central directory lies beyond it, written sparse to `path`.
    static bool writeSparseZip64(const std::string& path, uint64_t size);
};

void put16(std::string& out, uint32_t value);
void put32(std::string& out, uint32_t value);
void put64(std::string& out, uint64_t value);

} // namespace test
