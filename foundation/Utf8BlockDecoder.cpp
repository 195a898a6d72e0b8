#include "foundation/Utf8BlockDecoder.h"

#include <algorithm>
#include <cstdint>
#ifdef __SSE2__
#include <immintrin.h>
#endif

namespace {

using LineEnd = Utf8BlockDecoder::LineEnd;

// Where the decoded characters and line ends go.
struct Output {
    wchar_t* characters;
    LineEnd* lineEnds;
    int count = 0;
    int lineEndCount = 0;
};

// The length of the character each byte starts: 1 for ASCII, 2 to 4 for a
// lead byte, 0 for a continuation byte and for F8 to FF.
struct LeadLengths {
    unsigned char of[256];
    constexpr LeadLengths() : of() {
        for (int b = 0; b < 256; ++b)
            of[b] = b < 0x80 ? 1 : b < 0xC0 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF8 ? 4 : 0;
    }
};
constexpr LeadLengths kLeadLengths;

// NUL, LF and CR.
inline bool endsLine(uint32_t c) {
    return c < 32 && (0x2401u >> c & 1);
}

// One character at a time from p[i]; returns where it stopped.
int decodeScalar(const unsigned char* p, int i, int size, bool nulEndsLine, Output& out) {
    wchar_t* chars = out.characters;
    int n = out.count;
    while (i < size) {
        const unsigned b = p[i];
        if (b < 0x80) {
            if (endsLine(b)) {
                if (b == 0 && !nulEndsLine) break;
                out.lineEnds[out.lineEndCount++] = {i, n};
            }
            chars[n++] = static_cast<wchar_t>(b);
            ++i;
            continue;
        }
        const int length = kLeadLengths.of[b];
        if (length == 0 || length > size - i) break;
        uint32_t c = b & (0x7Fu >> length);
        int k = 1;
        for (; k < length && (p[i + k] & 0xC0) == 0x80; ++k)
            c = c << 6 | (p[i + k] & 0x3F);
        // An over-long form of NUL, CR or LF is left to the careful decoder.
        if (k < length || endsLine(c)) break;
        chars[n++] = static_cast<wchar_t>(c);
        i += length;
    }
    out.count = n;
    return i;
}

#ifdef __SSE2__
#define VARNEL_SSSE3 __attribute__((target("ssse3,popcnt")))
#define VARNEL_AVX2 __attribute__((target("avx2,popcnt")))

// For each mask of eight 16-bit lanes, the byte shuffle that moves the lanes
// in the mask to the front (the rest read as zero).
struct LaneCompression {
    unsigned char of[256][16];
    constexpr LaneCompression() : of() {
        for (int mask = 0; mask < 256; ++mask) {
            int k = 0;
            for (int lane = 0; lane < 8; ++lane) {
                if (mask >> lane & 1) {
                    of[mask][k++] = static_cast<unsigned char>(2 * lane);
                    of[mask][k++] = static_cast<unsigned char>(2 * lane + 1);
                }
            }
            while (k < 16)
                of[mask][k++] = 0x80;
        }
    }
};
constexpr LaneCompression kLaneCompression;

// The payload bits of each byte by its high nibble: 7F for ASCII, 3F for a
// continuation byte, 1F, 0F and 07 for the lead bytes of two, three and four.
#define VARNEL_PAYLOAD_MASKS                                                                       \
    0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x3F, 0x3F, 0x3F, 0x3F, 0x1F, 0x1F, 0x0F, 0x07

// Records the line ends among the bytes of `lineEnds` (a mask over the group
// at `start`): a line end is a character of its own, so its index is the
// count before the group plus the character ends below it.
inline void noteLineEnds(uint32_t lineEnds, uint32_t ends, int start, Output& out) {
    while (lineEnds) {
        const int bit = __builtin_ctz(lineEnds);
        out.lineEnds[out.lineEndCount++] = {start + bit,
                                            out.count + __builtin_popcount(ends & ((1u << bit) - 1))};
        lineEnds &= lineEnds - 1;
    }
}

// What one group leaves to the next: the continuation bytes its last leads
// still want, whether it ended in E0 or F0 (an 80 next makes an over-long
// form), whether a four-byte character may end in the next group.
struct Carry {
    uint32_t wanted = 0;
    uint32_t endsInE0OrF0 = 0;
    uint32_t fourByteLead = 0;
};

// The bit masks a group's checks and decoding need, from its bytes' classes.
struct Classes {
    uint32_t continuation, lead2, lead3, lead4, invalid, e0OrF0, c0, x80;
};

// For a group of `width` bytes: the continuation bytes wanted by its leads
// (and the previous group's) at each position, the first fault, and the
// positions where a character ends before that fault. Returns the faults.
inline uint32_t checkGroup(const Classes& k, uint32_t nulFaults, int width, Carry& carry,
                           uint64_t& wanted, uint32_t& ends) {
    const uint64_t any = k.lead2 | k.lead3 | k.lead4;
    const uint64_t three = k.lead3 | k.lead4;
    wanted = any << 1 | three << 2 | uint64_t{k.lead4} << 3 | carry.wanted;
    const uint32_t groupMask = width == 32 ? 0xFFFFFFFFu : (1u << width) - 1;
    const uint32_t overlong = k.c0 | (k.x80 & (k.e0OrF0 << 1 | carry.endsInE0OrF0));
    const uint32_t faults =
        ((k.continuation ^ static_cast<uint32_t>(wanted)) | k.invalid | overlong | nulFaults) &
        groupMask;
    const uint32_t beforeFault = faults ? (1u << __builtin_ctz(faults)) - 1 : groupMask;
    ends = ~static_cast<uint32_t>(wanted >> 1) & beforeFault;
    carry.wanted = static_cast<uint32_t>(wanted >> width);
    carry.endsInE0OrF0 = k.e0OrF0 >> (width - 1);
    carry.fourByteLead = k.lead4 >> (width - 3);
    return faults;
}

// ---- 16-byte groups (SSSE3) ----------------------------------------------

// Stores the 16-bit lanes of `values` in `keep` (a mask of eight), widened
// to 32 bits with the lanes of `high` as their upper halves; writes eight
// characters and returns how many count.
VARNEL_SSSE3 inline int storeLanes(__m128i values, __m128i high, unsigned keep, wchar_t* out) {
    const __m128i shuffle =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLaneCompression.of[keep]));
    const __m128i packed = _mm_shuffle_epi8(values, shuffle);
    const __m128i packedHigh = _mm_shuffle_epi8(high, shuffle);
    __m128i* to = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(to, _mm_unpacklo_epi16(packed, packedHigh));
    _mm_storeu_si128(to + 1, _mm_unpackhi_epi16(packed, packedHigh));
    return __builtin_popcount(keep);
}

VARNEL_SSSE3 inline uint32_t bytesBelow(__m128i x, char limit) {
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(x, _mm_set1_epi8(limit))));
}

VARNEL_SSSE3 inline uint32_t bytesEqual(__m128i x, char value) {
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8(value))));
}

VARNEL_SSSE3 int decode16(const unsigned char* p, int size, bool nulEndsLine, Output& out) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i payloadMasks = _mm_setr_epi8(VARNEL_PAYLOAD_MASKS);
    __m128i previousPayload = zero, previousContinuation = zero;
    Carry carry;
    int i = 0, taken = 0;
    for (; i + 16 <= size; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const uint32_t high = static_cast<uint32_t>(_mm_movemask_epi8(x));
        const uint32_t zeros = bytesEqual(x, 0);
        const uint32_t lineEnds = bytesEqual(x, '\n') | bytesEqual(x, '\r') | (nulEndsLine ? zeros : 0);
        const uint32_t nulFaults = nulEndsLine ? 0 : zeros;
        wchar_t* to = out.characters + out.count;
        if ((high | carry.wanted | nulFaults) == 0) {
            // Plain ASCII: every byte is a character.
            const __m128i low = _mm_unpacklo_epi8(x, zero), upper = _mm_unpackhi_epi8(x, zero);
            __m128i* wide = reinterpret_cast<__m128i*>(to);
            _mm_storeu_si128(wide, _mm_unpacklo_epi16(low, zero));
            _mm_storeu_si128(wide + 1, _mm_unpackhi_epi16(low, zero));
            _mm_storeu_si128(wide + 2, _mm_unpacklo_epi16(upper, zero));
            _mm_storeu_si128(wide + 3, _mm_unpackhi_epi16(upper, zero));
            noteLineEnds(lineEnds, 0xFFFF, i, out);
            out.count += 16;
            taken = i + 16;
            previousPayload = x;
            previousContinuation = zero;
            carry = Carry();
            continue;
        }
        const __m128i continuation = _mm_cmplt_epi8(x, _mm_set1_epi8(-64));
        Classes k;
        k.continuation = static_cast<uint32_t>(_mm_movemask_epi8(continuation));
        const uint32_t below32 = bytesBelow(x, -32), below16 = bytesBelow(x, -16),
                       below8 = bytesBelow(x, -8);
        k.lead2 = below32 & ~k.continuation;
        k.lead3 = below16 & ~below32;
        k.lead4 = below8 & ~below16;
        k.invalid = high & ~below8;
        k.e0OrF0 = bytesEqual(x, -32) | bytesEqual(x, -16);
        k.c0 = bytesEqual(x, -64);
        k.x80 = bytesEqual(x, -128);
        const bool fourByte = (k.lead4 | carry.fourByteLead) != 0;
        uint64_t wanted;
        uint32_t ends;
        const uint32_t faults = checkGroup(k, nulFaults, 16, carry, wanted, ends);

        // Each character is put together at its last byte from the payload
        // bits of that byte and of the up to three before it, which may lie
        // in the previous group.
        const __m128i payload = _mm_and_si128(
            x, _mm_shuffle_epi8(payloadMasks, _mm_and_si128(_mm_srli_epi16(x, 4), _mm_set1_epi8(0x0F))));
        const __m128i continues2 =
            _mm_and_si128(continuation, _mm_alignr_epi8(continuation, previousContinuation, 15));
        const __m128i back1 = _mm_and_si128(_mm_alignr_epi8(payload, previousPayload, 15), continuation);
        const __m128i back2 = _mm_and_si128(_mm_alignr_epi8(payload, previousPayload, 14), continues2);
        const __m128i bits0 =
            _mm_or_si128(payload, _mm_slli_epi16(_mm_and_si128(back1, _mm_set1_epi8(0x03)), 6));
        const __m128i bits8 =
            _mm_or_si128(_mm_and_si128(_mm_srli_epi16(back1, 2), _mm_set1_epi8(0x3F)),
                         _mm_slli_epi16(_mm_and_si128(back2, _mm_set1_epi8(0x0F)), 4));
        __m128i bits16 = zero;
        if (fourByte) {
            const __m128i continues3 = _mm_and_si128(
                continues2, _mm_alignr_epi8(continuation, previousContinuation, 14));
            const __m128i back3 =
                _mm_and_si128(_mm_alignr_epi8(payload, previousPayload, 13), continues3);
            bits16 = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(back2, 4), _mm_set1_epi8(0x03)),
                                  _mm_slli_epi16(_mm_and_si128(back3, _mm_set1_epi8(0x07)), 2));
        }
        noteLineEnds(lineEnds & ends, ends, i, out);
        int n = storeLanes(_mm_unpacklo_epi8(bits0, bits8), _mm_unpacklo_epi8(bits16, zero),
                           ends & 0xFF, to);
        n += storeLanes(_mm_unpackhi_epi8(bits0, bits8), _mm_unpackhi_epi8(bits16, zero), ends >> 8,
                        to + n);
        out.count += n;
        if (ends) taken = i + 32 - __builtin_clz(ends);
        if (faults) return taken;
        previousPayload = payload;
        previousContinuation = continuation;
    }
    // The last bytes, from the first character the groups did not finish.
    return decodeScalar(p, taken, size, nulEndsLine, out);
}

// ---- 32-byte groups (AVX2) -----------------------------------------------

VARNEL_AVX2 inline uint32_t bytesBelow(__m256i x, char limit) {
    return static_cast<uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpgt_epi8(_mm256_set1_epi8(limit), x)));
}

VARNEL_AVX2 inline uint32_t bytesEqual(__m256i x, char value) {
    return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, _mm256_set1_epi8(value))));
}

// The bytes of x moved up by `back` places, the previous group's last bytes
// coming in below (AVX2 byte shifts keep the two halves apart, so the halves
// are joined first).
template <int back> VARNEL_AVX2 inline __m256i bytesBack(__m256i x, __m256i previous) {
    return _mm256_alignr_epi8(x, _mm256_permute2x128_si256(previous, x, 0x21), 16 - back);
}

// storeLanes() for AVX2, with one 32-byte store.
VARNEL_AVX2 inline int storeLanesWide(__m128i values, __m128i high, unsigned keep, wchar_t* out) {
    const __m128i shuffle =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLaneCompression.of[keep]));
    const __m128i packed = _mm_shuffle_epi8(values, shuffle);
    const __m128i packedHigh = _mm_shuffle_epi8(high, shuffle);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_set_m128i(_mm_unpackhi_epi16(packed, packedHigh),
                                         _mm_unpacklo_epi16(packed, packedHigh)));
    return __builtin_popcount(keep);
}

VARNEL_AVX2 int decode32(const unsigned char* p, int size, bool nulEndsLine, Output& out) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i payloadMasks = _mm256_setr_epi8(VARNEL_PAYLOAD_MASKS, VARNEL_PAYLOAD_MASKS);
    __m256i previousPayload = zero, previousContinuation = zero;
    Carry carry;
    int i = 0, taken = 0;
    for (; i + 32 <= size; i += 32) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const uint32_t high = static_cast<uint32_t>(_mm256_movemask_epi8(x));
        const uint32_t zeros = bytesEqual(x, 0);
        const uint32_t lineEnds = bytesEqual(x, '\n') | bytesEqual(x, '\r') | (nulEndsLine ? zeros : 0);
        const uint32_t nulFaults = nulEndsLine ? 0 : zeros;
        wchar_t* to = out.characters + out.count;
        if ((high | carry.wanted | nulFaults) == 0) {
            __m256i* wide = reinterpret_cast<__m256i*>(to);
            const __m128i low = _mm256_castsi256_si128(x), upper = _mm256_extracti128_si256(x, 1);
            _mm256_storeu_si256(wide, _mm256_cvtepu8_epi32(low));
            _mm256_storeu_si256(wide + 1, _mm256_cvtepu8_epi32(_mm_srli_si128(low, 8)));
            _mm256_storeu_si256(wide + 2, _mm256_cvtepu8_epi32(upper));
            _mm256_storeu_si256(wide + 3, _mm256_cvtepu8_epi32(_mm_srli_si128(upper, 8)));
            noteLineEnds(lineEnds, 0xFFFFFFFFu, i, out);
            out.count += 32;
            taken = i + 32;
            previousPayload = x;
            previousContinuation = zero;
            carry = Carry();
            continue;
        }
        const __m256i continuation = _mm256_cmpgt_epi8(_mm256_set1_epi8(-64), x);
        Classes k;
        k.continuation = static_cast<uint32_t>(_mm256_movemask_epi8(continuation));
        const uint32_t below32 = bytesBelow(x, -32), below16 = bytesBelow(x, -16),
                       below8 = bytesBelow(x, -8);
        k.lead2 = below32 & ~k.continuation;
        k.lead3 = below16 & ~below32;
        k.lead4 = below8 & ~below16;
        k.invalid = high & ~below8;
        k.e0OrF0 = bytesEqual(x, -32) | bytesEqual(x, -16);
        k.c0 = bytesEqual(x, -64);
        k.x80 = bytesEqual(x, -128);
        const bool fourByte = (k.lead4 | carry.fourByteLead) != 0;
        uint64_t wanted;
        uint32_t ends;
        const uint32_t faults = checkGroup(k, nulFaults, 32, carry, wanted, ends);

        const __m256i payload = _mm256_and_si256(
            x, _mm256_shuffle_epi8(payloadMasks, _mm256_and_si256(_mm256_srli_epi16(x, 4),
                                                                  _mm256_set1_epi8(0x0F))));
        const __m256i continues2 =
            _mm256_and_si256(continuation, bytesBack<1>(continuation, previousContinuation));
        const __m256i back1 =
            _mm256_and_si256(bytesBack<1>(payload, previousPayload), continuation);
        const __m256i back2 = _mm256_and_si256(bytesBack<2>(payload, previousPayload), continues2);
        const __m256i bits0 = _mm256_or_si256(
            payload, _mm256_slli_epi16(_mm256_and_si256(back1, _mm256_set1_epi8(0x03)), 6));
        const __m256i bits8 = _mm256_or_si256(
            _mm256_and_si256(_mm256_srli_epi16(back1, 2), _mm256_set1_epi8(0x3F)),
            _mm256_slli_epi16(_mm256_and_si256(back2, _mm256_set1_epi8(0x0F)), 4));
        __m256i bits16 = zero;
        if (fourByte) {
            const __m256i continues3 = _mm256_and_si256(
                continues2, bytesBack<2>(continuation, previousContinuation));
            const __m256i back3 =
                _mm256_and_si256(bytesBack<3>(payload, previousPayload), continues3);
            bits16 = _mm256_or_si256(
                _mm256_and_si256(_mm256_srli_epi16(back2, 4), _mm256_set1_epi8(0x03)),
                _mm256_slli_epi16(_mm256_and_si256(back3, _mm256_set1_epi8(0x07)), 2));
        }
        noteLineEnds(lineEnds & ends, ends, i, out);
        // Per half: bytes 0-7 and 16-23 in `first`, 8-15 and 24-31 in `second`.
        const __m256i first = _mm256_unpacklo_epi8(bits0, bits8);
        const __m256i second = _mm256_unpackhi_epi8(bits0, bits8);
        const __m256i firstHigh = _mm256_unpacklo_epi8(bits16, zero);
        const __m256i secondHigh = _mm256_unpackhi_epi8(bits16, zero);
        int n = storeLanesWide(_mm256_castsi256_si128(first), _mm256_castsi256_si128(firstHigh),
                               ends & 0xFF, to);
        n += storeLanesWide(_mm256_castsi256_si128(second), _mm256_castsi256_si128(secondHigh),
                            ends >> 8 & 0xFF, to + n);
        n += storeLanesWide(_mm256_extracti128_si256(first, 1),
                            _mm256_extracti128_si256(firstHigh, 1), ends >> 16 & 0xFF, to + n);
        n += storeLanesWide(_mm256_extracti128_si256(second, 1),
                            _mm256_extracti128_si256(secondHigh, 1), ends >> 24, to + n);
        out.count += n;
        if (ends) taken = i + 32 - __builtin_clz(ends);
        if (faults) return taken;
        previousPayload = payload;
        previousContinuation = continuation;
    }
    return decodeScalar(p, taken, size, nulEndsLine, out);
}

// The vector code needs SSSE3 (byte shuffles) and POPCNT, which the build
// does not assume, and AVX2 for 32-byte groups; settled once, at start-up.
int widestLevel() {
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("ssse3") || !__builtin_cpu_supports("popcnt")) return 0;
    return __builtin_cpu_supports("avx2") ? 2 : 1;
}
#else
int widestLevel() {
    return 0;
}
#endif

int decodeCharacters(const unsigned char* p, int size, bool nulEndsLine, Output& out) {
    return decodeScalar(p, 0, size, nulEndsLine, out);
}

using Decoder = int (*)(const unsigned char*, int, bool, Output&);

const Decoder kDecoders[] = {
    decodeCharacters,
#ifdef __SSE2__
    decode16,
    decode32,
#endif
};

const int kWidestLevel = widestLevel();
Decoder s_decoder = kDecoders[kWidestLevel];

} // namespace

int Utf8BlockDecoder::setLevel(int level) {
    level = std::max(0, std::min(level, kWidestLevel));
    s_decoder = kDecoders[level];
    return level;
}

int Utf8BlockDecoder::decode(const unsigned char* bytes, int size, bool nulEndsLine) {
    // Room for every byte as a character, and for the eight characters a
    // vector store writes past the last one it counts.
    const size_t room = static_cast<size_t>(size) + 32;
    if (m_characters.size() < room) m_characters.resize(room);
    if (m_lineEnds.size() < room) m_lineEnds.resize(room);
    Output out{m_characters.data(), m_lineEnds.data()};
    const int taken = s_decoder(bytes, size, nulEndsLine, out);
    m_characterCount = out.count;
    m_lineEndCount = out.lineEndCount;
    return taken;
}
