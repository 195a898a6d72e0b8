#include "foundation/TextFileReader.h"

#include "foundation/CodePage.h"
#include "foundation/Utf8.h"

#include <algorithm>
#include <cerrno>
#ifdef __SSE2__
#include <emmintrin.h>
#include <immintrin.h>
#include <tmmintrin.h>
#endif
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int s_defaultCodePage = 850;

struct ByteOrderMark {
    EncodingMode encoding;
    int length;
    unsigned char bytes[4];
};

// In the order they are tested: FF FE 00 00 must be taken as UTF-32LE
// before FF FE can match UTF-16LE.
const ByteOrderMark kMarks[] = {
    {EncodingUtf32LE, 4, {0xFF, 0xFE, 0x00, 0x00}}, {EncodingUtf32BE, 4, {0x00, 0x00, 0xFE, 0xFF}},
    {EncodingUtf16LE, 2, {0xFF, 0xFE, 0, 0}},       {EncodingUtf16BE, 2, {0xFE, 0xFF, 0, 0}},
    {EncodingUtf8, 3, {0xEF, 0xBB, 0xBF, 0}},
};

// The length of the UTF-8 character each byte starts (1 to 4), or 0 for a
// byte that the fast decoder leaves to the careful one: CR, LF, NUL, a stray
// continuation byte and the bytes F8 to FF, which start no character.
struct Utf8Lengths {
    unsigned char of[256];
    constexpr Utf8Lengths() : of() {
        for (int b = 0; b < 256; ++b)
            of[b] = b < 0x80 ? 1 : b < 0xC0 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF8 ? 4 : 0;
        of[0] = of['\n'] = of['\r'] = 0;
    }
};
constexpr Utf8Lengths kUtf8Lengths;

// True for the characters that end a line (or read as a space): an
// over-long form that decodes to one of them must be treated as one, which
// only the careful decoder does.
inline bool endsLine(uint32_t c) {
    return c < 32 && (0x2401u >> c & 1);
}

// True for a lead byte whose character can read neither as CR nor as LF:
// decoded it is at least U+0040, and undecodable it reads as its low seven
// bits, at least 0x41. Only C0, E0 and F0 start over-long forms of them.
inline bool leadNeverLineEnd(unsigned b) {
    return b > 0xC0 && b != 0xE0 && b != 0xF0;
}

// Decodes the character at p, which must have 4 readable bytes, without
// branching on its length; returns the length, or 0 when the character is
// not one the fast decoder may take (see Utf8Lengths), its continuation
// bytes are wrong, or it decodes to NUL, CR or LF (an over-long form).
inline int decodeFast(const unsigned char* p, uint32_t& c) {
    static const uint32_t kContinuationMask[5] = {0, 0, 0xC000, 0xC0C000, 0xC0C0C000};
    // For length 0 the wanted value can never match, so one test covers both.
    static const uint32_t kContinuationWant[5] = {1, 0, 0x8000, 0x808000, 0x80808000};
    static const uint32_t kLeadMask[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    unsigned lead = p[0];
    int length = kUtf8Lengths.of[lead];
    uint32_t word = lead | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    // All four bytes are gathered as if for a 4-byte character; the shift
    // drops the positions a shorter character does not have.
    uint32_t value = (lead & kLeadMask[length]) << 18 | (word >> 8 & 0x3F) << 12 |
                     (word >> 16 & 0x3F) << 6 | (word >> 24 & 0x3F);
    value >>= 24 - 6 * length;
    if ((word & kContinuationMask[length]) != kContinuationWant[length] || endsLine(value))
        return 0;
    c = value;
    return length;
}

// Bytes the fast decoder needs ahead of its position: a 16-byte group and
// the four bytes of the character after it.
constexpr int64_t kFastDecodeSlack = 20;

#ifdef __SSE2__
#define VARNEL_MIXED_TARGET __attribute__((target("ssse3,popcnt")))

// For each mask of the eight 16-bit lanes to keep, the byte shuffle that
// moves those lanes to the front (the rest read as zero).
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

// Stores the 16-bit values of the lanes in `keep` (a mask of eight) widened
// at out, writing eight; returns how many were kept.
VARNEL_MIXED_TARGET inline int storeLanes(__m128i values, unsigned keep, wchar_t* out) {
    __m128i packed = _mm_shuffle_epi8(
        values, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLaneCompression.of[keep])));
    const __m128i zero = _mm_setzero_si128();
    __m128i* to = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(to, _mm_unpacklo_epi16(packed, zero));
    _mm_storeu_si128(to + 1, _mm_unpackhi_epi16(packed, zero));
    return __builtin_popcount(keep);
}

// Decodes the longest prefix of the 16 bytes at s made of whole characters
// of one to three bytes that decodeFast() would take alike: no control
// character below 14, no over-long form of one (C0, E0 80), no lead byte
// from F0 up, no stray or missing continuation byte. Stores the characters
// at out (writing up to 16) and returns the bytes taken, with `produced`
// the characters; `clean` tells that nothing in the 16 bytes stopped it
// (only a character cut by their end was left).
VARNEL_MIXED_TARGET inline int decodeMixed(const unsigned char* s, wchar_t* out, int& produced,
                                           bool& clean) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    // Signed comparisons split the bytes: 80-BF continuation, C0-DF and
    // E0-EF leads; below 14 or from F0 up is left to the scalar decoder.
    __m128i continuation = _mm_cmplt_epi8(x, _mm_set1_epi8(-64));
    unsigned cont = static_cast<unsigned>(_mm_movemask_epi8(continuation));
    unsigned below32 =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(x, _mm_set1_epi8(-32))));
    unsigned below16 =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(x, _mm_set1_epi8(-16))));
    unsigned below14 =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(x, _mm_set1_epi8(14))));
    unsigned lead2 = below32 & ~cont;
    unsigned lead3 = below16 & ~below32;
    unsigned bad = below14 & ~below16;
    bad |= static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8(-64))));
    bad |= static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8(-32)))) &
           static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8(-128)))) >> 1;
    unsigned required = (lead2 | lead3) << 1 | lead3 << 2;
    unsigned errors = ((cont ^ required) | bad) & 0xFFFFu;
    int fault = errors ? __builtin_ctz(errors) : 16;
    clean = errors == 0;
    // A character ends where no continuation byte is wanted next; those
    // before the first fault are whole and well-formed.
    unsigned ends = ~(required >> 1) & ((1u << fault) - 1);
    if (ends == 0) return 0;
    int taken = 32 - __builtin_clz(ends);

    // Each byte's payload bits, by its high nibble: 7F for ASCII, 3F for a
    // continuation byte, 1F and 0F for the leads.
    const __m128i payloadMasks = _mm_setr_epi8(0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x3F,
                                               0x3F, 0x3F, 0x3F, 0x1F, 0x1F, 0x0F, 0x07);
    __m128i payload = _mm_and_si128(
        x,
        _mm_shuffle_epi8(payloadMasks, _mm_and_si128(_mm_srli_epi16(x, 4), _mm_set1_epi8(0x0F))));
    // At the last byte of each character: the byte before it (when this
    // one continues a character) and the one before that (when that one
    // does too).
    __m128i previous = _mm_and_si128(_mm_slli_si128(payload, 1), continuation);
    __m128i twoBack = _mm_and_si128(_mm_slli_si128(payload, 2),
                                    _mm_and_si128(continuation, _mm_slli_si128(continuation, 1)));
    __m128i low =
        _mm_or_si128(payload, _mm_slli_epi16(_mm_and_si128(previous, _mm_set1_epi8(0x03)), 6));
    __m128i high = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(previous, 2), _mm_set1_epi8(0x3F)),
                                _mm_slli_epi16(twoBack, 4));
    int n = storeLanes(_mm_unpacklo_epi8(low, high), ends & 0xFF, out);
    n += storeLanes(_mm_unpackhi_epi8(low, high), ends >> 8, out + n);
    produced = n;
    return taken;
}

#define VARNEL_WIDE_TARGET __attribute__((target("avx2,popcnt")))

// Stores the 16-bit values of the lanes in `keep` (a mask of eight) widened
// at out, writing eight; returns how many were kept.
VARNEL_WIDE_TARGET inline int storeLanesWide(__m128i values, unsigned keep, wchar_t* out) {
    __m128i packed = _mm_shuffle_epi8(
        values, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLaneCompression.of[keep])));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_cvtepu16_epi32(packed));
    return __builtin_popcount(keep);
}

// The 32 bytes of x moved up by one (or two) bytes, across the two halves
// that most AVX2 byte operations keep apart, with zero shifted in.
VARNEL_WIDE_TARGET inline __m256i previousByte(__m256i x) {
    return _mm256_alignr_epi8(x, _mm256_permute2x128_si256(x, x, 0x08), 15);
}

VARNEL_WIDE_TARGET inline __m256i byteTwoBack(__m256i x) {
    return _mm256_alignr_epi8(x, _mm256_permute2x128_si256(x, x, 0x08), 14);
}

VARNEL_WIDE_TARGET inline uint64_t bytesBelow(__m256i x, char limit) {
    return static_cast<uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpgt_epi8(_mm256_set1_epi8(limit), x)));
}

VARNEL_WIDE_TARGET inline uint64_t bytesEqual(__m256i x, char value) {
    return static_cast<uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(x, _mm256_set1_epi8(value))));
}

// decodeMixed() over 32 bytes: takes exactly the characters it would take,
// and writes up to 32 at out.
VARNEL_WIDE_TARGET inline int decodeMixedWide(const unsigned char* s, wchar_t* out, int& produced,
                                              bool& clean) {
    __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    __m256i continuation = _mm256_cmpgt_epi8(_mm256_set1_epi8(-64), x);
    uint64_t cont = static_cast<uint32_t>(_mm256_movemask_epi8(continuation));
    uint64_t below32 = bytesBelow(x, -32);
    uint64_t below16 = bytesBelow(x, -16);
    uint64_t lead2 = below32 & ~cont;
    uint64_t lead3 = below16 & ~below32;
    uint64_t bad = bytesBelow(x, 14) & ~below16;
    bad |= bytesEqual(x, -64);
    bad |= bytesEqual(x, -32) & bytesEqual(x, -128) >> 1;
    // 64 bits wide, so that a character cut by the end still wants its
    // continuation bytes past bit 31.
    uint64_t required = (lead2 | lead3) << 1 | lead3 << 2;
    uint64_t errors = ((cont ^ required) | bad) & 0xFFFFFFFFu;
    int fault = errors ? __builtin_ctzll(errors) : 32;
    clean = errors == 0;
    uint64_t ends = ~(required >> 1) & ((uint64_t{1} << fault) - 1);
    if (ends == 0) return 0;
    int taken = 64 - __builtin_clzll(ends);

    const __m256i payloadMasks =
        _mm256_setr_epi8(0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x3F, 0x3F, 0x3F, 0x3F,
                         0x1F, 0x1F, 0x0F, 0x07, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F,
                         0x3F, 0x3F, 0x3F, 0x3F, 0x1F, 0x1F, 0x0F, 0x07);
    __m256i payload = _mm256_and_si256(
        x, _mm256_shuffle_epi8(payloadMasks,
                               _mm256_and_si256(_mm256_srli_epi16(x, 4), _mm256_set1_epi8(0x0F))));
    __m256i previous = _mm256_and_si256(previousByte(payload), continuation);
    __m256i twoBack = _mm256_and_si256(byteTwoBack(payload),
                                       _mm256_and_si256(continuation, previousByte(continuation)));
    __m256i low = _mm256_or_si256(
        payload, _mm256_slli_epi16(_mm256_and_si256(previous, _mm256_set1_epi8(0x03)), 6));
    __m256i high =
        _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(previous, 2), _mm256_set1_epi8(0x3F)),
                        _mm256_slli_epi16(twoBack, 4));
    // Per half: bytes 0-7 and 16-23 in the first, 8-15 and 24-31 in the second.
    __m256i first = _mm256_unpacklo_epi8(low, high);
    __m256i second = _mm256_unpackhi_epi8(low, high);
    unsigned e = static_cast<unsigned>(ends);
    int n = storeLanesWide(_mm256_castsi256_si128(first), e & 0xFF, out);
    n += storeLanesWide(_mm256_castsi256_si128(second), e >> 8 & 0xFF, out + n);
    n += storeLanesWide(_mm256_extracti128_si256(first, 1), e >> 16 & 0xFF, out + n);
    n += storeLanesWide(_mm256_extracti128_si256(second, 1), e >> 24, out + n);
    produced = n;
    return taken;
}

// Bytes decodeFastRunWide() needs ahead of its position: a 32-byte group
// and the four bytes of the character after it.
constexpr int64_t kWideDecodeSlack = 36;

// decodeFastRun<RunMode::Mixed> 32 bytes at a time; returns true when it
// stopped at a byte it leaves to its caller, false when fewer than
// kWideDecodeSlack bytes remain.
VARNEL_WIDE_TARGET bool decodeFastRunWide(const unsigned char* p, int64_t available, int64_t& i,
                                          wchar_t* out, int& n) {
    int64_t in = i;
    int o = n;
    bool stopped = false;
    const __m256i firstPlain = _mm256_set1_epi8(14);
    while (in + kWideDecodeSlack <= available) {
        __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + in));
        unsigned mask =
            static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpgt_epi8(firstPlain, v)));
        // Whether the first byte the mask found is from 0x80 up, from the
        // sign bits already in a register.
        unsigned high = static_cast<unsigned>(_mm256_movemask_epi8(v));
        if (mask & -mask & high) {
            int produced = 0;
            bool clean = false;
            in += decodeMixedWide(p + in, out + o, produced, clean);
            o += produced;
            if (clean) continue;
        } else {
            __m256i* to = reinterpret_cast<__m256i*>(out + o);
            __m128i lowHalf = _mm256_castsi256_si128(v);
            __m128i highHalf = _mm256_extracti128_si256(v, 1);
            _mm256_storeu_si256(to, _mm256_cvtepu8_epi32(lowHalf));
            _mm256_storeu_si256(to + 1, _mm256_cvtepu8_epi32(_mm_srli_si128(lowHalf, 8)));
            _mm256_storeu_si256(to + 2, _mm256_cvtepu8_epi32(highHalf));
            _mm256_storeu_si256(to + 3, _mm256_cvtepu8_epi32(_mm_srli_si128(highHalf, 8)));
            if (mask == 0) {
                in += 32;
                o += 32;
                continue;
            }
            int plain = __builtin_ctz(mask);
            in += plain;
            o += plain;
        }
        uint32_t c;
        int length = decodeFast(p + in, c);
        if (length == 0) {
            stopped = true;
            break;
        }
        out[o++] = static_cast<wchar_t>(c);
        in += length;
    }
    i = in;
    n = o;
    return stopped;
}
#endif

// How decodeFastRun() treats a multi-byte character: decodes it alone
// (Scalar), decodes it and stops so that the caller can hand over to the
// vector decoder (HandOver; returns true then), or gives its group to
// decodeMixed() (Mixed).
enum class RunMode { Scalar, HandOver, Mixed };

// Decodes UTF-8 from p[i] into out[n] for as long as the characters are
// ones decodeFast() takes and kFastDecodeSlack bytes remain before
// `available`, advancing i and n. Runs of plain ASCII go 16 bytes at a time;
// a group that holds another byte is widened up to it, and the character
// there is decoded without branching on its length (or, by Mode, handed
// over or decoded with the rest of its group by decodeMixed()).
// out must have room for available - i characters past n.

template <RunMode Mode>
inline __attribute__((always_inline)) bool decodeFastRun(const unsigned char* p, int64_t available,
                                                         int64_t& i, wchar_t* out, int& n) {
    int64_t in = i;
    int o = n;
    bool handedOver = false;
#ifdef __SSE2__
    static_assert(sizeof(wchar_t) == 4, "wide characters are 32 bits");
    const __m128i zero = _mm_setzero_si128();
    // One signed comparison finds every byte that may need more than
    // widening: those from 0x80 up, and the control characters below 14,
    // among them NUL, LF and CR. The others among those (a tab, say) are
    // simply decoded one by one.
    const __m128i firstPlain = _mm_set1_epi8(14);
    while (in + kFastDecodeSlack <= available) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + in));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(v, firstPlain)));
        if constexpr (Mode == RunMode::Mixed) {
            // In mixed text most groups hold a multi-byte character: the
            // whole group goes to the vector decoder when the first byte to
            // settle starts one. It stops short only at a byte it leaves to
            // decodeFast().
            if (mask != 0 && p[in + __builtin_ctz(mask)] >= 0x80) {
                int produced = 0;
                bool clean = false;
                int taken = decodeMixed(p + in, out + o, produced, clean);
                in += taken;
                o += produced;
                if (clean) continue;
                uint32_t c;
                int length = decodeFast(p + in, c);
                if (length == 0) break;
                out[o++] = static_cast<wchar_t>(c);
                in += length;
                continue;
            }
        }
        __m128i low = _mm_unpacklo_epi8(v, zero);
        __m128i high = _mm_unpackhi_epi8(v, zero);
        __m128i* to = reinterpret_cast<__m128i*>(out + o);
        _mm_storeu_si128(to, _mm_unpacklo_epi16(low, zero));
        _mm_storeu_si128(to + 1, _mm_unpackhi_epi16(low, zero));
        _mm_storeu_si128(to + 2, _mm_unpacklo_epi16(high, zero));
        _mm_storeu_si128(to + 3, _mm_unpackhi_epi16(high, zero));
        // All 16 were widened; only those before the first byte the mask
        // found count. A plain group skips the decoder, keeping the next
        // group's load independent of this one's contents.
        if (mask == 0) {
            in += 16;
            o += 16;
            continue;
        }
        int plain = __builtin_ctz(mask);
        in += plain;
        o += plain;
        uint32_t c;
        int length = decodeFast(p + in, c);
        if (length == 0) break;
        out[o++] = static_cast<wchar_t>(c);
        in += length;
        if constexpr (Mode == RunMode::HandOver) {
            if (length > 1) {
                handedOver = true;
                break;
            }
        }
    }
#else
    while (in + 4 <= available) {
        uint32_t c;
        int length = decodeFast(p + in, c);
        if (length == 0) break;
        out[o++] = static_cast<wchar_t>(c);
        in += length;
    }
#endif
    i = in;
    n = o;
    return handedOver;
}

#ifdef __SSE2__
// Where a run of the vector decoder ended: bytes in, characters out.
struct RunEnd {
    int64_t in;
    int out;
};

// Takes and returns the positions by value, so that the caller's stay in
// registers.
VARNEL_MIXED_TARGET RunEnd decodeFastRunMixed(const unsigned char* p, int64_t available, int64_t i,
                                              wchar_t* out, int n) {
    decodeFastRun<RunMode::Mixed>(p, available, i, out, n);
    return {i, n};
}

// The same with the 32-byte decoder first; the 16-byte one finishes the
// last bytes of the block.
VARNEL_WIDE_TARGET RunEnd decodeFastRunMixedWide(const unsigned char* p, int64_t available,
                                                 int64_t i, wchar_t* out, int n) {
    if (!decodeFastRunWide(p, available, i, out, n))
        decodeFastRun<RunMode::Mixed>(p, available, i, out, n);
    return {i, n};
}

// The vector decoder needs SSSE3 (byte shuffles) and POPCNT, which the
// build does not assume; settled once, at start-up.
const bool kMixedDecoderUsable = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
}();

// The 32-byte decoder needs AVX2 as well.
const bool kWideDecoderUsable = [] {
    __builtin_cpu_init();
    return kMixedDecoderUsable && __builtin_cpu_supports("avx2");
}();
#endif

#ifdef __SSE2__
const int kWidestVectorLevel = kWideDecoderUsable ? 2 : kMixedDecoderUsable ? 1 : 0;
#else
const int kWidestVectorLevel = 0;
#endif
int vectorLevel = kWidestVectorLevel;

// Decodes with the vector level in force. With 16-byte vectors plain ASCII
// stays inline and the vector decoder takes over at the first multi-byte
// character; the 32-byte one is as quick on plain groups.
inline void decodeFastRunAny(const unsigned char* p, int64_t available, int64_t& i, wchar_t* out,
                             int& n) {
#ifdef __SSE2__
    if (vectorLevel == 2) {
        RunEnd end = decodeFastRunMixedWide(p, available, i, out, n);
        i = end.in;
        n = end.out;
        return;
    }
    if (vectorLevel == 1) {
        if (decodeFastRun<RunMode::HandOver>(p, available, i, out, n)) {
            RunEnd end = decodeFastRunMixed(p, available, i, out, n);
            i = end.in;
            n = end.out;
        }
        return;
    }
#endif
    decodeFastRun<RunMode::Scalar>(p, available, i, out, n);
}

// Decodes the well-formed multi-byte UTF-8 character at p, of which `left`
// bytes are available; returns its length, or 0 when it is malformed or
// cut off.
inline int decodeMultiByte(const unsigned char* p, int64_t left, uint32_t& c) {
    unsigned b = p[0];
    if (b >= 0xC0 && b < 0xE0) {
        if (left < 2 || (p[1] & 0xC0) != 0x80) return 0;
        c = (b & 0x1F) << 6 | (p[1] & 0x3F);
        return 2;
    }
    if (b >= 0xE0 && b < 0xF0) {
        if (left < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80) return 0;
        c = (b & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F);
        return 3;
    }
    if (b >= 0xF0 && b < 0xF8) {
        if (left < 4 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80 || (p[3] & 0xC0) != 0x80)
            return 0;
        c = (b & 0x07) << 18 | (p[1] & 0x3F) << 12 | (p[2] & 0x3F) << 6 | (p[3] & 0x3F);
        return 4;
    }
    return 0;
}

int utf8Continuations(unsigned char lead) {
    return (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 0;
}

// Code units that do not occur in real UTF-16 text: unassigned blocks,
// surrogates and the private-use area.
bool implausibleUtf16(unsigned unit) {
    static const unsigned ranges[][2] = {
        {0x07FB, 0x0900}, {0x1A20, 0x1AFF}, {0x1C80, 0x1CFF}, {0x2B55, 0x2BFF}, {0xA698, 0xA6FF},
        {0xA78D, 0xA7FA}, {0xA960, 0xA9FF}, {0xAA60, 0xABFF}, {0xD7A4, 0xF8FF},
    };
    if (unit == 0) return true;
    for (const auto& range : ranges)
        if (unit >= range[0] && unit <= range[1]) return true;
    return false;
}

// Result of the UTF-8 scan: whether the bytes are plainly UTF-8 (a complete
// multi-byte sequence and nothing invalid), invalid, or pure ASCII.
enum class Utf8Verdict { Ascii, Valid, Invalid };

Utf8Verdict judgeUtf8(const unsigned char* bytes, size_t n, bool cutByLimit) {
    bool multiByte = false;
    for (size_t i = 0; i < n;) {
        unsigned char b = bytes[i];
        if (b == 0) return Utf8Verdict::Invalid;
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t need = static_cast<size_t>(utf8Continuations(b));
        if (need == 0) return Utf8Verdict::Invalid;
        if (i + need >= n && cutByLimit) break;
        for (size_t k = 1; k <= need; ++k)
            if (i + k >= n || (bytes[i + k] & 0xC0) != 0x80) return Utf8Verdict::Invalid;
        multiByte = true;
        i += need + 1;
    }
    return multiByte ? Utf8Verdict::Valid : Utf8Verdict::Ascii;
}

// Evidence for UTF-32: a value above U+10FFFF rules a byte order out; a
// space or a line feed speaks for it.
EncodingMode scanUtf32(const unsigned char* b, size_t n) {
    bool leOut = false, beOut = false, leSeen = false, beSeen = false;
    for (size_t i = 0; i + 4 <= n && !(leOut && beOut); i += 4) {
        uint32_t le = b[i] | b[i + 1] << 8 | b[i + 2] << 16 | static_cast<uint32_t>(b[i + 3]) << 24;
        uint32_t be = static_cast<uint32_t>(b[i]) << 24 | b[i + 1] << 16 | b[i + 2] << 8 | b[i + 3];
        if (le > 0x10FFFF)
            leOut = true;
        else if (le == 0x20 || le == 0x0A)
            leSeen = true;
        if (be > 0x10FFFF)
            beOut = true;
        else if (be == 0x20 || be == 0x0A)
            beSeen = true;
    }
    if (leSeen && !leOut) return EncodingUtf32LE;
    if (beSeen && !beOut) return EncodingUtf32BE;
    return EncodingUndetermined;
}

// Evidence for UTF-16: implausible units rule a byte order out; it counts
// only once it has shown both a space and a line feed.
EncodingMode scanUtf16(const unsigned char* b, size_t n) {
    bool leOut = false, beOut = false;
    bool leSpace = false, leLineFeed = false, beSpace = false, beLineFeed = false;
    for (size_t i = 0; i + 2 <= n && !(leOut && beOut); i += 2) {
        unsigned le = b[i] | b[i + 1] << 8;
        unsigned be = b[i] << 8 | b[i + 1];
        if (implausibleUtf16(le)) leOut = true;
        leSpace |= le == 0x20;
        leLineFeed |= le == 0x0A;
        if (implausibleUtf16(be)) beOut = true;
        beSpace |= be == 0x20;
        beLineFeed |= be == 0x0A;
    }
    if (!leOut && leSpace && leLineFeed) return EncodingUtf16LE;
    if (!beOut && beSpace && beLineFeed) return EncodingUtf16BE;
    return EncodingUndetermined;
}

} // namespace

TextFileReader::TextFileReader() : m_codePage(s_defaultCodePage) {}

TextFileReader::~TextFileReader() {
    free(m_line);
}

int TextFileReader::defaultCodePage() {
    return s_defaultCodePage;
}

int TextFileReader::setVectorLevel(int level) {
    vectorLevel = std::max(0, std::min(level, kWidestVectorLevel));
    return vectorLevel;
}

void TextFileReader::setDefaultCodePage(int codePage) {
    s_defaultCodePage = codePage;
}

void TextFileReader::setCodePage(int codePage) {
    m_codePage = codePage;
}

int TextFileReader::open(const Westring& path, unsigned flags, EncodingMode encoding) {
    m_encoding = encoding;
    m_byteOrderMark = false;
    m_dataStart = 0;
    m_readPosition = 0;
    m_invalidCount = 0;
    m_lineEndStyle = LineEndUndecided;
    m_lastLineTerminated = false;
    if (int error = BlockCacheFile::open(path, flags)) return error;
    modificationTime(m_modificationTime);
    if (!detectByteOrderMark() && m_encoding == EncodingUndetermined) detectEncoding();
    m_readPosition = m_dataStart;
    return 0;
}

bool TextFileReader::detectByteOrderMark() {
    unsigned char head[4];
    int available = 0;
    for (; available < 4; ++available) {
        int byte = byteAt(available);
        if (byte < 0) break;
        head[available] = static_cast<unsigned char>(byte);
    }
    for (const ByteOrderMark& mark : kMarks) {
        if (available >= mark.length && memcmp(head, mark.bytes, mark.length) == 0) {
            m_encoding = mark.encoding;
            m_byteOrderMark = true;
            m_dataStart = mark.length;
            return true;
        }
    }
    return false;
}

void TextFileReader::detectEncoding() {
    std::vector<unsigned char> head(DetectionLimit);
    size_t n = 0;
    readAt(0, head.data(), head.size(), &n);
    bool cutByLimit = n == head.size() && knownSize() > static_cast<int64_t>(n);
    Utf8Verdict utf8 = judgeUtf8(head.data(), n, cutByLimit);
    if (utf8 == Utf8Verdict::Valid) {
        m_encoding = EncodingUtf8;
        return;
    }
    EncodingMode wide = scanUtf32(head.data(), n);
    if (wide == EncodingUndetermined) wide = scanUtf16(head.data(), n);
    if (wide != EncodingUndetermined)
        m_encoding = wide;
    else
        m_encoding = utf8 == Utf8Verdict::Invalid ? EncodingCodePage : EncodingUtf8;
}

void TextFileReader::buildCodePageTable() {
    char bytes[255];
    for (int i = 0; i < 255; ++i)
        bytes[i] = static_cast<char>(i + 1);
    Westring wide;
    bool known = CodePage::toWide(m_codePage, bytes, 255, wide) || wide.length() == 255;
    m_codePageTable[0] = L'.';
    for (int i = 1; i < 256; ++i)
        m_codePageTable[i] = known ? wide[i - 1] : static_cast<wchar_t>(i);
    m_codePageTableFor = m_codePage;
}

int TextFileReader::decodeCodePage(int byte) {
    if (m_codePageTableFor != m_codePage) buildCodePageTable();
    return m_codePageTable[byte];
}

int TextFileReader::getUtf8Char() {
    int lead = byteAt(m_readPosition);
    if (lead < 0) return -1;
    ++m_readPosition;
    if (lead < 0x80) return finishChar(lead);
    int need = utf8Continuations(static_cast<unsigned char>(lead));
    if (need == 0) {
        ++m_invalidCount;
        return finishChar(lead & 0x7F);
    }
    int c = lead & (0x3F >> need);
    for (int k = 0; k < need; ++k) {
        int next = byteAt(m_readPosition);
        if (next < 0) {
            m_readPosition = knownSize();
            return -1;
        }
        if ((next & 0xC0) != 0x80) {
            // A lead byte without its continuation: counted and read as its
            // low seven bits; the byte after it starts the next character.
            ++m_invalidCount;
            return finishChar(lead & 0x7F);
        }
        c = c << 6 | (next & 0x3F);
        ++m_readPosition;
    }
    return finishChar(c);
}

int TextFileReader::getWideChar(int bytes) {
    uint32_t value = 0;
    for (int k = 0; k < bytes; ++k) {
        int byte = byteAt(m_readPosition + k);
        if (byte < 0) {
            m_readPosition = knownSize();
            return -1;
        }
        if (bigEndian())
            value = value << 8 | static_cast<uint32_t>(byte);
        else
            value |= static_cast<uint32_t>(byte) << (8 * k);
    }
    m_readPosition += bytes;
    // A value that would read as the end-of-file mark is no character.
    if (value > 0x7FFFFFFF) value = 0xFFFD;
    return finishChar(static_cast<int>(value));
}

int TextFileReader::getChar() {
    switch (m_encoding) {
    case EncodingUtf32LE:
    case EncodingUtf32BE:
        return getWideChar(4);
    case EncodingUtf16LE:
    case EncodingUtf16BE:
        return getWideChar(2);
    case EncodingCodePage: {
        int byte = byteAt(m_readPosition);
        if (byte < 0) return -1;
        ++m_readPosition;
        return finishChar(decodeCodePage(byte));
    }
    default:
        return getUtf8Char();
    }
}

int TextFileReader::getPreviousChar() {
    if (m_readPosition <= m_dataStart) return -1;
    int64_t position;
    switch (m_encoding) {
    case EncodingUtf32LE:
    case EncodingUtf32BE:
    case EncodingUtf16LE:
    case EncodingUtf16BE: {
        // The last whole unit before the read position: after a partial
        // unit at the end of the file (which reads as no character) the
        // position is not a multiple of the unit away from the start.
        const int width = m_encoding == EncodingUtf32LE || m_encoding == EncodingUtf32BE ? 4 : 2;
        const int64_t units = (m_readPosition - m_dataStart) / width;
        if (units == 0) { // only a partial unit: back at the start
            m_readPosition = m_dataStart;
            return -1;
        }
        position = m_dataStart + (units - 1) * width;
        break;
    }
    case EncodingCodePage:
        position = m_readPosition - 1;
        break;
    default: {
        // Back over up to three continuation bytes to their lead byte; a
        // stray continuation byte is a character of its own.
        position = m_readPosition - 1;
        int64_t start = position;
        while (start > m_dataStart && start > position - 3 && (byteAt(start) & 0xC0) == 0x80)
            --start;
        if (start != position && byteAt(start) >= 0xC0) position = start;
        break;
    }
    }
    if (position < m_dataStart) position = m_dataStart;
    int invalid = m_invalidCount;
    m_readPosition = position;
    int c = getChar();
    m_readPosition = position;
    m_invalidCount = invalid;
    // A character cut short by the end of the file reads as nothing
    // forwards, so backwards it is stepped over too.
    if (c < 0) return getPreviousChar();
    return c;
}

void TextFileReader::growLine(int64_t capacity) {
    int64_t grown = m_lineCapacity ? m_lineCapacity : InitialLineCapacity;
    while (grown < capacity)
        grown *= 2;
    m_line = static_cast<wchar_t*>(realloc(m_line, sizeof(wchar_t) * static_cast<size_t>(grown)));
    m_lineCapacity = static_cast<int>(grown);
}

// Consumes the rest of a line end whose first character was just read:
// CR LF and LF CR are one line end, while a repeated CR or LF starts the
// next line. The first line end of the file settles its style.
void TextFileReader::endLine(int first) {
    m_lastLineTerminated = true;
    if (first == 0) return;
    if (m_lineEndStyle == LineEndUndecided)
        m_lineEndStyle = first == '\r' ? LineEndCrLf : LineEndLf;
    int64_t position = m_readPosition;
    int invalid = m_invalidCount;
    int second = getChar();
    if ((first == '\r' && second == '\n') || (first == '\n' && second == '\r')) return;
    m_readPosition = position;
    m_invalidCount = invalid;
}

TextFileReader::Scan TextFileReader::scanUtf8(int& length, bool& any) {
    for (;;) {
        int64_t available;
        const unsigned char* p = span(m_readPosition, available);
        if (!p) return Scan::NeedsDecoder;
        reserveLine(length + available + 1);
        wchar_t* out = m_line;
        int64_t i = 0;
        int n = length;
        int lineEnd = -1;
        bool needsDecoder = false;
        while (i < available) {
            decodeFastRunAny(p, available, i, out, n);
            if (i == available) break;
            // A byte the fast decoder left: a line end, a NUL, an invalid
            // byte, or one of the block's last few.
            unsigned b = p[i];
            if (b >= 0x80) {
                uint32_t c;
                int size = decodeMultiByte(p + i, available - i, c);
                // Not a whole sequence inside this block, or one that decodes
                // to NUL, CR or LF: left to getChar().
                if (size == 0 || endsLine(c)) {
                    needsDecoder = true;
                    break;
                }
                out[n++] = static_cast<wchar_t>(c);
                i += size;
                continue;
            }
            if (b == '\n' || b == '\r' || (b == 0 && m_nulFlag)) {
                lineEnd = static_cast<int>(b);
                ++i;
                break;
            }
            out[n++] = static_cast<wchar_t>(b ? b : ' ');
            ++i;
        }
        any |= i > 0;
        length = n;
        if (lineEnd >= 0) {
            m_line[length] = 0;
            // The partner of a CR or LF is looked at here when it is a plain
            // byte in this block, or a lead byte that cannot start one;
            // endLine() handles the rest.
            if (lineEnd != 0 && i < available && (p[i] < 0x80 || leadNeverLineEnd(p[i])) &&
                m_lineEndStyle != LineEndUndecided) {
                unsigned next = p[i];
                if ((lineEnd == '\r' && next == '\n') || (lineEnd == '\n' && next == '\r')) ++i;
                m_readPosition += i;
                m_lastLineTerminated = true;
                return Scan::LineEnded;
            }
            m_readPosition += i;
            endLine(lineEnd);
            return Scan::LineEnded;
        }
        m_readPosition += i;
        if (needsDecoder) return Scan::NeedsDecoder;
    }
}

const wchar_t* TextFileReader::readLine(int& length) {
    length = 0;
    reserveLine(InitialLineCapacity);
    bool any = false;
    for (;;) {
        if (m_encoding == EncodingUtf8 && scanUtf8(length, any) == Scan::LineEnded) return m_line;
        int c = getChar();
        if (c < 0) break;
        any = true;
        if (isLineEnd(c)) {
            m_line[length] = 0;
            endLine(c);
            return m_line;
        }
        reserveLine(length + 2);
        m_line[length++] = static_cast<wchar_t>(c);
    }
    // At the end with nothing read, the flag still describes the last line.
    if (!any) return nullptr;
    m_lastLineTerminated = false;
    m_line[length] = 0;
    return m_line;
}

Westring TextFileReader::encodingName(EncodingMode encoding, int codePage) {
    switch (encoding) {
    case EncodingUtf32LE:
    case EncodingUtf32BE:
        return Westring(L"UTF-32");
    case EncodingUtf16LE:
    case EncodingUtf16BE:
        return Westring(L"UTF-16");
    case EncodingUtf8:
        return Westring(L"UTF-8");
    case EncodingCodePage:
        return Westring::fromLatin1(Estring::format("CP%d", codePage).c_str());
    default:
        return Westring();
    }
}

int TextFileReader::writeByteOrderMark() {
    if (!m_byteOrderMark || m_encoding > EncodingUtf8) return 0;
    for (const ByteOrderMark& mark : kMarks) {
        if (mark.encoding == m_encoding) {
            if (int error = seek(0)) return error;
            return write(mark.bytes, mark.length);
        }
    }
    return 0;
}

int TextFileReader::writeEncoded(const wchar_t* text, int length) {
    unsigned char chunk[4096];
    size_t used = 0;
    for (int i = 0; i < length; ++i) {
        if (used + 4 > sizeof chunk) {
            if (int error = write(chunk, used)) return error;
            used = 0;
        }
        uint32_t c = static_cast<uint32_t>(text[i]);
        switch (m_encoding) {
        case EncodingUtf32LE:
        case EncodingUtf32BE:
            for (int k = 0; k < 4; ++k)
                chunk[used + k] = static_cast<unsigned char>(c >> (8 * (bigEndian() ? 3 - k : k)));
            used += 4;
            break;
        case EncodingUtf16LE:
        case EncodingUtf16BE:
            chunk[used + (bigEndian() ? 1 : 0)] = static_cast<unsigned char>(c);
            chunk[used + (bigEndian() ? 0 : 1)] = static_cast<unsigned char>(c >> 8);
            used += 2;
            break;
        default:
            used += Utf8::encodeChar(text[i], reinterpret_cast<char*>(chunk + used));
            break;
        }
    }
    return used ? write(chunk, used) : 0;
}

int TextFileReader::writeCodePage(const wchar_t* text, int length) {
    if (length == 0) return 0;
    Estring bytes = CodePage::fromWide(m_codePage, Westring(text, length));
    // The conversion gives nothing only when the code page is unknown;
    // writing an empty line instead would lose the text silently.
    if (bytes.empty()) return EINVAL;
    return write(bytes.c_str(), bytes.length());
}

int TextFileReader::writeLine(const wchar_t* text, int length, bool withLineEnd) {
    int error =
        m_encoding == EncodingCodePage ? writeCodePage(text, length) : writeEncoded(text, length);
    if (error || !withLineEnd) return error;
    static const wchar_t crLf[] = {'\r', '\n'};
    const wchar_t* end = m_lineEndStyle == LineEndLf ? crLf + 1 : crLf;
    int endLength = m_lineEndStyle == LineEndLf ? 1 : 2;
    return m_encoding == EncodingCodePage
               ? write(m_lineEndStyle == LineEndLf ? "\n" : "\r\n", endLength)
               : writeEncoded(end, endLength);
}

int TextFileReader::finishWriting() {
    if (int error = flush()) return error;
    return truncate(tell());
}
