#include "archives/TarReader.h"

#include <cstring>
#include <string>

namespace {

constexpr int64_t kBlock = 512;
// Long names and pax records larger than this are taken for damage.
constexpr uint64_t kMaxLongName = 65536;

// An octal field (blanks and zero bytes around the digits), or the base-256
// form whose first byte has the high bit set.
bool parseNumber(const unsigned char* field, size_t size, uint64_t& value) {
    value = 0;
    if (field[0] & 0x80) {
        for (size_t i = 1; i < size; ++i) {
            if (value >> 56) return false;
            value = value << 8 | field[i];
        }
        return !(field[0] & 0x40); // negative numbers are no sizes
    }
    size_t i = 0;
    while (i < size && field[i] == ' ')
        ++i;
    bool digits = false;
    for (; i < size && field[i] >= '0' && field[i] <= '7'; ++i) {
        if (value >> 60) return false;
        value = value << 3 | uint64_t(field[i] - '0');
        digits = true;
    }
    for (; i < size; ++i)
        if (field[i] != ' ' && field[i] != 0) return false;
    return digits;
}

std::string textField(const unsigned char* field, size_t size) {
    const void* zero = std::memchr(field, 0, size);
    return std::string(reinterpret_cast<const char*>(field),
                       zero ? size_t(static_cast<const unsigned char*>(zero) - field) : size);
}

// The "path" record of a pax extended header, or "".
std::string paxPath(const std::string& records) {
    size_t at = 0;
    while (at < records.size()) {
        size_t space = records.find(' ', at);
        if (space == std::string::npos) break;
        uint64_t length = 0;
        for (size_t i = at; i < space; ++i) {
            if (records[i] < '0' || records[i] > '9' || length > kMaxLongName) return std::string();
            length = length * 10 + uint64_t(records[i] - '0');
        }
        if (length <= space - at + 1 || at + length > records.size()) break;
        std::string record = records.substr(space + 1, length - (space - at) - 2);
        if (record.compare(0, 5, "path=") == 0) return record.substr(5);
        at += length;
    }
    return std::string();
}

// Reads the data of a long name or pax header.
bool readData(ArchiveSource& source, int64_t at, uint64_t size, std::string& data) {
    if (size > kMaxLongName) return false;
    data.resize(size);
    return source.read(at, &data[0], size_t(size));
}

} // namespace

bool TarReader::checksumMatches(const unsigned char* block) {
    uint64_t stored = 0;
    if (!parseNumber(block + 148, 8, stored)) return false;
    // One plain pass the compiler can vectorise: the sum of all bytes and
    // the count of those with the high bit, which a signed sum (some old
    // writers made one) counts 256 lower each.
    uint32_t sum = 0, high = 0;
    for (int i = 0; i < kBlock; ++i) {
        sum += block[i];
        high += block[i] >> 7;
    }
    for (int i = 148; i < 156; ++i) {
        sum -= block[i];
        high -= block[i] >> 7;
    }
    sum += 8 * ' '; // the checksum field counts as blanks
    int64_t signedSum = int64_t(sum) - 256 * int64_t(high);
    return stored == sum || int64_t(stored) == signedSum;
}

ArchiveRead TarReader::read(ArchiveSource& source, ArchiveListing& listing, const std::wstring&) {
    unsigned char block[kBlock];
    if (!source.read(0, block, kBlock) || !checksumMatches(block))
        return ArchiveRead::kNotRecognised;
    std::string longName;
    int64_t at = 0;
    while (source.read(at, block, kBlock) && block[0] != 0 && checksumMatches(block)) {
        uint64_t size = 0, mode = 0, time = 0, owner = 0, group = 0;
        if (!parseNumber(block + 124, 12, size)) break;
        uint64_t blocks = (size + kBlock - 1) / kBlock;
        int64_t data = at + kBlock;
        // A member cut short by the end of the file is still listed; the
        // walk ends after it.
        int64_t next = blocks > uint64_t(source.size() / kBlock) ? source.size()
                                                                 : data + int64_t(blocks) * kBlock;
        char type = char(block[156]);
        if (type == 'L' || type == 'x') {
            std::string text;
            if (!readData(source, data, size, text)) break;
            longName = type == 'L' ? textField(reinterpret_cast<const unsigned char*>(text.data()),
                                               text.size())
                                   : paxPath(text);
            at = next;
            continue;
        }
        if (type == 'K' || type == 'g') {
            // A long link target, or pax defaults for the whole archive.
            at = next;
            continue;
        }
        std::string name = longName;
        longName.clear();
        if (name.empty()) {
            name = textField(block, 100);
            std::string prefix = textField(block + 345, 155);
            if (std::memcmp(block + 257, "ustar", 5) == 0 && !prefix.empty())
                name = prefix + "/" + name;
        }
        parseNumber(block + 100, 8, mode);
        parseNumber(block + 136, 12, time);
        parseNumber(block + 108, 8, owner);
        parseNumber(block + 116, 8, group);
        MemberFields fields;
        fields.size = size;
        fields.compressedSize = (size + kBlock + kBlock - 1) / kBlock * kBlock;
        fields.setUnixTime(int64_t(time));
        fields.owner = owner;
        fields.group = group;
        fields.directory = (mode & 0xF000) == 0x4000 || type == '5';
        if (!listing.add(name.data(), name.size(), NameText::kEightBit, fields)) break;
        at = next;
    }
    return ArchiveRead::kRecognised;
}
