/*
 * Builds archive images in memory, byte by byte, in ZIP, RAR, ACE, HA and LHA form, and writes one
 * large ZIP64 file to disk. Each format method walks the members in order and appends a header
 * built with the little-endian put16/put32/put64 helpers, followed by the member's data unchanged,
 * so the packed and unpacked sizes always match the data length. Only ZIP local and central
 * entries (crc32) and LHA level 0 (crc16) carry a computed checksum; the other CRC fields are
 * written as zero. writeSparseZip64 is the only method that touches the file system.
 */
#include "tests/archives/ArchiveBuilder.h"

#include "foundation/Utf8.h"
#include "foundation/Westring.h"

#include <fcntl.h>
#include <unistd.h>

namespace test {

// Keeps only the low 16 bits, low byte first, so put16(out, 0x12345) appends 0x45 then 0x23 and
// the 1 is lost.
void put16(std::string& out, uint32_t value) {
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}
// Two put16 calls give little-endian order: 0x52CF6C5C is appended as 5C 6C CF 52.
void put32(std::string& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}
void put64(std::string& out, uint64_t value) {
    put32(out, uint32_t(value));
    put32(out, uint32_t(value >> 32));
}

namespace {

// Bitwise reflected CRC-32 with polynomial 0xEDB88320, the checksum ZIP stores; it starts at all
// ones and inverts at the end, so empty data yields 0.
uint32_t crc32(const std::string& data) {
    uint32_t crc = 0xFFFFFFFF;
    for (unsigned char c : data) {
        crc ^= c;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

// The CRC-16 that lha keeps of a member's data.
uint32_t crc16(const std::string& data) {
    // Starts at zero and is not inverted, so empty data gives 0; the result stays below 0x10000
    // because each step shifts right and XORs a 16-bit value.
    uint32_t crc = 0;
    for (unsigned char c : data) {
        crc ^= c;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

// Only directories gain a slash, and only if they lack one: "a" becomes "a/", "a/" stays, and an
// empty directory path becomes "/".
std::string storedPath(const BuiltMember& m) {
    return m.directory && (m.path.empty() || m.path.back() != '/') ? m.path + "/" : m.path;
}

} // namespace

// Each member's local header and data go to out, while its central-directory entry collects in
// central, which is appended after all data and followed by the end record. For one member "f"
// holding "1", the local part is 30 + 1 + 1 = 32 bytes, so the central directory starts at 32 and
// is 46 + 1 = 47 bytes long.
std::string ArchiveBuilder::zip(const std::vector<BuiltMember>& members, bool utf8Flag) {
    std::string out, central;
    for (const BuiltMember& m : members) {
        std::string name = storedPath(m);
        // Taken before the local header is appended, so it is the header's own start, which the
        // central entry records.
        uint32_t offset = uint32_t(out.size());
        // Bit 11 declares UTF-8 names; with the default false, readers fall back to their 8-bit
        // decoding.
        uint16_t flags = utf8Flag ? 0x800 : 0;
        out += "PK\3\4";
        put16(out, 10);
        put16(out, flags);
        put16(out, 0);
        put32(out, m.dosTime);
        put32(out, crc32(m.data));
        put32(out, uint32_t(m.data.size()));
        put32(out, uint32_t(m.data.size()));
        put16(out, uint16_t(name.size()));
        put16(out, 0);
        out += name + m.data;
        central += "PK\1\2";
        put16(central, 0x031E);
        put16(central, 10);
        put16(central, flags);
        put16(central, 0);
        put32(central, m.dosTime);
        put32(central, crc32(m.data));
        put32(central, uint32_t(m.data.size()));
        put32(central, uint32_t(m.data.size()));
        put16(central, uint16_t(name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, offset);
        central += name;
    }
    uint32_t start = uint32_t(out.size());
    out += central;
    out += "PK\5\6";
    put16(out, 0);
    put16(out, 0);
    // Counts are written in 16 bits and offsets in 32 bits, so this layout covers only archives
    // within those ranges.
    put16(out, uint16_t(members.size()));
    put16(out, uint16_t(members.size()));
    put32(out, uint32_t(central.size()));
    put32(out, start);
    put16(out, 0);
    return out;
}

namespace {

// RAR's compact Unicode form with every character as a full 16-bit value.
std::string rarUnicode(const std::wstring& name) {
    std::string out(1, '\0'); // high byte, unused by this form
    // Each group of up to four characters gets one 0xAA flag byte and then the characters as
    // 16-bit values, so five characters give 1 + (1 + 8) + (1 + 2) = 13 bytes.
    for (size_t i = 0; i < name.size(); i += 4) {
        out += char(0xAA); // four characters of form 2
        for (size_t j = i; j < i + 4 && j < name.size(); ++j)
            put16(out, uint32_t(name[j]));
    }
    return out;
}

// The size field counts the 7 fixed bytes (2 + 1 + 2 + 2) plus the body, so the main header with
// its 6-byte body gives 13.
void rarBlock(std::string& out, uint8_t type, uint16_t flags, const std::string& body) {
    put16(out, 0); // header CRC: not checked by listings
    out += char(type);
    put16(out, flags);
    put16(out, uint16_t(7 + body.size()));
    out += body;
}

} // namespace

std::string ArchiveBuilder::rar(const std::vector<BuiltMember>& members, bool unicode) {
    // The explicit length keeps the trailing NUL, which construction from a bare literal would
    // stop at.
    std::string out("Rar!\x1A\x07\x00", 7);
    rarBlock(out, 0x73, 0, std::string(6, '\0'));
    for (const BuiltMember& m : members) {
        std::string name = m.path;
        uint16_t flags = 0x8000 | (m.directory ? 0xE0 : 0);
        if (unicode) {
            Westring wide = Westring::fromUtf8(m.path.c_str());
            std::wstring w(wide.c_str());
            name = std::string(w.size(), '?') + std::string(1, '\0') + rarUnicode(w);
            flags |= 0x200;
        }
        std::string body;
        put32(body, uint32_t(m.data.size()));
        put32(body, uint32_t(m.data.size()));
        body += char(3); // Unix
        put32(body, 0);
        put32(body, m.dosTime);
        body += char(29);
        body += char(0x30);
        // The name size covers the whole field, including the '?' form, the NUL and the Unicode
        // form when they are present.
        put16(body, uint16_t(name.size()));
        put32(body, m.directory ? 0x41ED : 0x81A4);
        body += name;
        rarBlock(out, 0x74, flags, body);
        // The data directly follows its header, and the first body field gives its size, so a
        // reader can step over it to the next block.
        out += m.data;
    }
    rarBlock(out, 0x7B, 0x4000, "");
    return out;
}

// Every header, the main one included, is preceded by a 16-bit zero CRC and a 16-bit size that
// counts only the header bytes after those four; each member's data follows its header directly.
std::string ArchiveBuilder::ace(const std::vector<BuiltMember>& members) {
    std::string out;
    std::string main;
    main += char(0);
    put16(main, 0);
    main += "**ACE**";
    main += char(20);
    main += char(20);
    main += char(2);
    main += char(0);
    put32(main, 0);
    main += std::string(8, '\0');
    main += char(0);
    put16(out, 0);
    put16(out, uint16_t(main.size()));
    out += main;
    for (const BuiltMember& m : members) {
        std::string block;
        block += char(1);
        put16(block, 1);
        put32(block, uint32_t(m.data.size()));
        put32(block, uint32_t(m.data.size()));
        put32(block, m.dosTime);
        put32(block, m.directory ? 0x10 : 0x20);
        put32(block, 0);
        put32(block, 0);
        put16(block, 0);
        put16(block, uint16_t(m.path.size()));
        block += m.path;
        put16(out, 0);
        put16(out, uint16_t(block.size()));
        out += block + m.data;
    }
    return out;
}

// Writes "HA" and a 16-bit member count, then for each member a header and its data. A path is
// split at its last slash: "a/b/c.txt" stores the directory "a\xFFb" with no trailing separator
// and the name "c.txt", each NUL-terminated, while a path with no slash gets an empty directory.
std::string ArchiveBuilder::ha(const std::vector<BuiltMember>& members) {
    std::string out("HA");
    put16(out, uint16_t(members.size()));
    for (const BuiltMember& m : members) {
        std::string directory, name = m.path;
        size_t slash = m.path.find_last_of('/');
        if (slash != std::string::npos) {
            directory = m.path.substr(0, slash);
            name = m.path.substr(slash + 1);
            for (char& c : directory)
                if (c == '/') c = char(0xFF);
        }
        out += char(m.directory ? 0x2E : 0x20);
        put32(out, uint32_t(m.data.size()));
        put32(out, uint32_t(m.data.size()));
        put32(out, 0);
        // Every member gets this fixed Unix time instead of its dosTime; the dates test expects it
        // converted to local DOS time.
        put32(out, 1623760496); // 2021-06-15 12:34:56 UTC
        out += directory + std::string(1, '\0') + name + std::string(1, '\0');
        out += char(1);
        out += char(2); // machine information: one byte
        out += m.data;
    }
    return out;
}

namespace {

// The size counts itself and the type byte: the name "c.txt" gives 2 + 1 + 5 = 8.
void lhaExtended(std::string& out, uint8_t type, const std::string& data) {
    put16(out, uint32_t(3 + data.size()));
    out += char(type);
    out += data;
}

// The extended headers of levels 1 and 2: each begins here with its size,
// which makes the "size of the next" field of the one before.
std::string lhaExtendedHeaders(const std::string& directory, const std::string& name) {
    // Empty parts are skipped, and the trailing zero size ends the chain. With directory "a\xFF"
    // and no name the result is 5 + 2 = 7 bytes, and the callers move its first two bytes into the
    // base header.
    std::string out;
    if (!name.empty()) lhaExtended(out, 0x01, name);
    if (!directory.empty()) lhaExtended(out, 0x02, directory);
    put16(out, 0);
    return out;
}

} // namespace

// Each header is followed by its data, and one zero byte after the last member ends the archive.
// Levels 1 and 2 split the path at its last slash into a directory, with every '/' turned into
// 0xFF and the trailing one kept, and a name; level 0 stores the path whole.
std::string ArchiveBuilder::lha(const std::vector<BuiltMember>& members, int level) {
    std::string out;
    for (const BuiltMember& m : members) {
        std::string method = m.directory ? "-lhd-" : "-lh0-";
        std::string directory, name = m.path;
        size_t slash = m.path.find_last_of('/');
        if (slash != std::string::npos) {
            directory = m.path.substr(0, slash + 1);
            name = m.path.substr(slash + 1);
            for (char& c : directory)
                if (c == '/') c = char(0xFF);
        }
        // A directory member moves entirely into the directory part: "a/b" gives directory
        // "a\xFFb\xFF" and an empty name, while "a/" already ends in a separator and stays
        // "a\xFF".
        if (m.directory) {
            directory = name.empty() ? directory : directory + name + char(0xFF);
            name.clear();
        }
        if (level == 0) {
            std::string header = method;
            put32(header, uint32_t(m.data.size()));
            put32(header, uint32_t(m.data.size()));
            put32(header, m.dosTime);
            header += char(0x20);
            header += char(0);
            std::string stored = m.path;
            // The path length is one byte, so only its low 8 bits are kept.
            header += char(stored.size());
            header += stored;
            put16(header, crc16(m.data));
            // Level 0 is what lha programs read: its checksum is right.
            unsigned sum = 0;
            for (unsigned char c : header)
                sum += c;
            // The size byte counts the header after these two leading bytes, and the checksum is
            // the low byte of the sum of those same bytes.
            out += char(header.size());
            out += char(sum & 0xFF);
            out += header + m.data;
        } else if (level == 1) {
            std::string extended = lhaExtendedHeaders(directory, "");
            // The base header's "next size" is the first two bytes of the
            // extended headers.
            std::string header = method;
            // This field covers the extended headers that follow the base header as well as the
            // data. With directory "a\xFFb\xFF" the extended part is 2 + 1 + 4 + 2 = 9 bytes, 7 of
            // which follow the base header, so the field holds 7 plus the data size.
            put32(header, uint32_t(extended.size() - 2 + m.data.size()));
            put32(header, uint32_t(m.data.size()));
            put32(header, m.dosTime);
            header += char(0x20);
            header += char(1);
            header += char(name.size());
            header += name;
            put16(header, 0);
            header += 'U';
            header += extended.substr(0, 2);
            out += char(header.size());
            // The level 1 checksum byte is written as zero.
            out += char(0);
            out += header + extended.substr(2) + m.data;
        } else {
            std::string extended = lhaExtendedHeaders(directory, name);
            std::string header = method;
            put32(header, uint32_t(m.data.size()));
            put32(header, uint32_t(m.data.size()));
            put32(header, 1623760496);
            header += char(0x20);
            header += char(2);
            put16(header, 0);
            header += 'U';
            header += extended.substr(0, 2);
            std::string whole;
            // The total header size opens the header: for "top.txt" with no directory, extended is
            // 10 + 2 = 12 bytes and header is 24, so 2 + 24 + 12 - 2 = 36.
            put16(whole, uint32_t(2 + header.size() + extended.size() - 2));
            out += whole + header + extended.substr(2) + m.data;
        }
    }
    out += char(0);
    return out;
}

// Only the 57-byte local header at offset 0 and the tail at 57 + size are written; the gap between
// them is never written, so it reads back as zeros. All-ones 32-bit sizes send readers to the
// ZIP64 extra field, which carries the true 64-bit sizes. The method returns false if the open
// fails or either write is short.
bool ArchiveBuilder::writeSparseZip64(const std::string& path, uint64_t size) {
    std::string local = "PK\3\4";
    put16(local, 45);
    put16(local, 0);
    put16(local, 0);
    put32(local, 0x52CF6C5C);
    put32(local, 0);
    put32(local, 0xFFFFFFFF);
    put32(local, 0xFFFFFFFF);
    // The name length is 7 and the extra field is 20 bytes: tag 1, length 16, and two 64-bit
    // sizes.
    put16(local, 7);
    put16(local, 20);
    local += "big.bin";
    put16(local, 1);
    put16(local, 16);
    put64(local, size);
    put64(local, size);
    // For 5 GiB this is 57 + 5368709120 = 5368709177.
    uint64_t centralAt = local.size() + size;
    std::string tail = "PK\1\2";
    put16(tail, 0x032D);
    put16(tail, 45);
    put16(tail, 0);
    put16(tail, 0);
    put32(tail, 0x52CF6C5C);
    put32(tail, 0);
    put32(tail, 0xFFFFFFFF);
    put32(tail, 0xFFFFFFFF);
    put16(tail, 7);
    put16(tail, 20);
    put16(tail, 0);
    put16(tail, 0);
    put16(tail, 0);
    put32(tail, 0);
    put32(tail, 0);
    tail += "big.bin";
    put16(tail, 1);
    put16(tail, 16);
    put64(tail, size);
    put64(tail, size);
    // 46 fixed bytes + 7 for the name + 20 for the extra field = 73.
    uint64_t centralSize = tail.size();
    uint64_t end64At = centralAt + centralSize;
    tail += "PK\6\6";
    // 44 counts the bytes after this field: 2 + 2 + 4 + 4 + 8 + 8 + 8 + 8.
    put64(tail, 44);
    put16(tail, 45);
    put16(tail, 45);
    put32(tail, 0);
    put32(tail, 0);
    put64(tail, 1);
    put64(tail, 1);
    put64(tail, centralSize);
    put64(tail, centralAt);
    tail += "PK\6\7";
    put32(tail, 0);
    put64(tail, end64At);
    put32(tail, 1);
    tail += "PK\5\6";
    put16(tail, 0);
    put16(tail, 0);
    // All-ones counts and offsets tell readers to take these values from the ZIP64 record the
    // locator points to.
    put16(tail, 0xFFFF);
    put16(tail, 0xFFFF);
    put32(tail, 0xFFFFFFFF);
    put32(tail, 0xFFFFFFFF);
    put16(tail, 0);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    // The && means pwrite runs only after the header was written in full.
    bool ok = ::write(fd, local.data(), local.size()) == ssize_t(local.size()) &&
              ::pwrite(fd, tail.data(), tail.size(), off_t(centralAt)) == ssize_t(tail.size());
    ::close(fd);
    return ok;
}

} // namespace test
