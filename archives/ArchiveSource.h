#pragma once

#include <cstddef>
#include <cstdint>

// The bytes of an archive as its reader sees them: a size and reads at
// offsets. Every read is checked against the size, so a reader that trusts
// an offset or a length from the file gets a failed read, never bytes from
// outside it.
class ArchiveSource {
public:
    virtual ~ArchiveSource() = default;

    virtual int64_t size() const = 0;
    // Copies n bytes from offset; false (and nothing promised in out) when
    // any of them lies outside the source or cannot be read.
    bool read(int64_t offset, void* out, size_t n) {
        if (offset < 0 || int64_t(n) < 0 || offset > size() || int64_t(n) > size() - offset)
            return false;
        return n == 0 || readChecked(offset, out, n);
    }
    // The byte at offset, or -1 outside the source.
    int byteAt(int64_t offset) {
        unsigned char c;
        return read(offset, &c, 1) ? c : -1;
    }
    // Up to n bytes from offset; the count read (0 outside the source).
    size_t readSome(int64_t offset, void* out, size_t n);

protected:
    // Pre: [offset, offset + n) lies inside the source, n > 0.
    virtual bool readChecked(int64_t offset, void* out, size_t n) = 0;
};

// Little-endian fields of a header already read into memory.
inline uint16_t le16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}
inline uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint64_t le64(const unsigned char* p) {
    return uint64_t(le32(p)) | uint64_t(le32(p + 4)) << 32;
}
