#include "foundation/Utf8BlockDecoder.h"

#include <algorithm>
#include <cstdint>
#ifdef __SSE2__
#include <cpuid.h>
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
#define VARNEL_AVX2 __attribute__((target("avx2,bmi,bmi2,lzcnt,popcnt")))

// Records the line ends among the bytes of `lineEnds` (a mask over the group
// at `start`): a line end is a character of its own, so its index is the
// count before the group plus the character ends below it.
inline void noteLineEnds(uint32_t lineEnds, uint32_t ends, int start, Output& out) {
    while (lineEnds) {
        const int bit = __builtin_ctz(lineEnds);
        out.lineEnds[out.lineEndCount++] = {
            start + bit, out.count + __builtin_popcount(ends & ((1u << bit) - 1))};
        lineEnds &= lineEnds - 1;
    }
}

// Bytes the group decoders check, as their values.
enum : unsigned char {
    kLead2 = 0xC0,
    kLead3 = 0xE0,
    kLead4 = 0xF0,
    kNoLead = 0xF8,
    kContinuation = 0x80,
};

// How the group decoders work, 16 or 32 bytes at a time:
// - a group without bytes from 80 up, after one that ended between
//   characters, is widened as it is;
// - otherwise each byte is checked against the lead bytes before it: it
//   must be a continuation byte exactly when one of the three before it
//   wants one (C0 up one place back, E0 up two, F0 up three); bytes from F8
//   up, C0 and an 80 after E0 or F0 are faults as well (see the header);
// - a character ends at a byte that wants no continuation byte after it,
//   and is put together there from its payload bits and those of the up to
//   three bytes before it, which may lie in the previous group;
// - the characters are moved together with byte shuffles from a table
//   indexed by the mask of character ends, eight positions at a time.
// At the first fault the group's characters before it are kept and the
// decoder returns; the last bytes of the span, too few for a group, are
// decoded one character at a time.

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

// A constant hidden from the optimiser: short of registers, it would
// otherwise build known constants anew in every group (three instructions
// each) rather than keep them in memory.
VARNEL_SSSE3 inline __m128i opaque(__m128i v) {
    asm("" : "+x"(v));
    return v;
}

VARNEL_AVX2 inline __m256i opaque(__m256i v) {
    asm("" : "+x"(v));
    return v;
}

// By the low four bits of a byte below 80, the byte when it ends a line (LF,
// CR, and NUL when it ends lines), else a value no such byte has: one byte
// shuffle and one comparison find the line ends (a shuffle gives 0 for
// bytes from 80 up).
#define VARNEL_LINE_ENDS(nul)                                                                      \
    (nul) ? 0 : 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, '\n', 0xFF, 0xFF,      \
        '\r', 0xFF, 0xFF

// ---- 16-byte groups (SSSE3) ----------------------------------------------

// The constants of the 16-byte decoder, made once per call.
struct Constants16 {
    __m128i lead2, lead3, lead4, noLead, continuation, lineEnds;
    __m128i bits2, bits3, bits4, bits6, payloadMasks;
};

VARNEL_SSSE3 inline __m128i splat16(unsigned char byte) {
    return opaque(_mm_set1_epi8(static_cast<char>(byte)));
}

template <bool NulEndsLine> VARNEL_SSSE3 inline Constants16 constants16() {
    return {splat16(kLead2),
            splat16(kLead3),
            splat16(kLead4),
            splat16(kNoLead),
            splat16(kContinuation),
            opaque(_mm_setr_epi8(VARNEL_LINE_ENDS(NulEndsLine))),
            splat16(0x03),
            splat16(0x07),
            splat16(0x0F),
            splat16(0x3F),
            opaque(_mm_setr_epi8(VARNEL_PAYLOAD_MASKS))};
}

// 0xFF where the byte is `limit` or above (unsigned).
VARNEL_SSSE3 inline __m128i atLeast(__m128i x, __m128i limit) {
    return _mm_cmpeq_epi8(_mm_max_epu8(x, limit), x);
}

VARNEL_SSSE3 inline uint32_t maskOf(__m128i bytes) {
    return static_cast<uint32_t>(_mm_movemask_epi8(bytes));
}

// Stores the 16-bit lanes of `values` in `keep` (a mask of eight) widened
// to 32 bits, with the lanes of `high` as their upper halves when FourByte;
// writes eight characters and returns how many count.
template <bool FourByte>
VARNEL_SSSE3 inline int storeLanes(__m128i values, __m128i high, unsigned keep, wchar_t* out) {
    const __m128i shuffle =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLaneCompression.of[keep]));
    const __m128i packed = _mm_shuffle_epi8(values, shuffle);
    const __m128i packedHigh = FourByte ? _mm_shuffle_epi8(high, shuffle) : _mm_setzero_si128();
    __m128i* to = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(to, _mm_unpacklo_epi16(packed, packedHigh));
    _mm_storeu_si128(to + 1, _mm_unpackhi_epi16(packed, packedHigh));
    return __builtin_popcount(keep);
}

// Stores the characters that end in the group, in byte order; returns how
// many there are.
template <bool FourByte>
VARNEL_SSSE3 inline int storeGroup(__m128i bits0, __m128i bits8, __m128i bits16, uint32_t ends,
                                   wchar_t* to) {
    const __m128i zero = _mm_setzero_si128();
    int n = storeLanes<FourByte>(_mm_unpacklo_epi8(bits0, bits8), _mm_unpacklo_epi8(bits16, zero),
                                 ends & 0xFF, to);
    n += storeLanes<FourByte>(_mm_unpackhi_epi8(bits0, bits8), _mm_unpackhi_epi8(bits16, zero),
                              ends >> 8, to + n);
    return n;
}

template <bool NulEndsLine>
VARNEL_SSSE3 int decode16(const unsigned char* p, int size, Output& result) {
    const __m128i zero = _mm_setzero_si128();
    const Constants16 k = constants16<NulEndsLine>();
    Output out = result;
    __m128i previous = zero, previousPayload = zero, previousWants = zero;
    uint32_t leadsAtEnd = 0; // lead bytes among the previous group's last three
    int i = 0;
    int unfinished = 0; // bytes of a character the last group did not finish
    bool fault = false;
    for (; i + 16 <= size && !fault; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        uint32_t lineEnds = maskOf(_mm_cmpeq_epi8(_mm_shuffle_epi8(k.lineEnds, x), x));
        const uint32_t nulFaults = NulEndsLine ? 0 : maskOf(_mm_cmpeq_epi8(x, zero));
        wchar_t* to = out.characters + out.count;
        if ((maskOf(x) | leadsAtEnd | nulFaults) == 0) {
            // Plain ASCII: every byte is a character.
            const __m128i low = _mm_unpacklo_epi8(x, zero), upper = _mm_unpackhi_epi8(x, zero);
            __m128i* wide = reinterpret_cast<__m128i*>(to);
            _mm_storeu_si128(wide, _mm_unpacklo_epi16(low, zero));
            _mm_storeu_si128(wide + 1, _mm_unpackhi_epi16(low, zero));
            _mm_storeu_si128(wide + 2, _mm_unpacklo_epi16(upper, zero));
            _mm_storeu_si128(wide + 3, _mm_unpackhi_epi16(upper, zero));
            noteLineEnds(lineEnds, 0xFFFF, i, out);
            out.count += 16;
            unfinished = 0;
            previous = previousPayload = x;
            previousWants = zero;
            continue;
        }
        const __m128i back1 = _mm_alignr_epi8(x, previous, 15);
        const __m128i back2 = _mm_alignr_epi8(x, previous, 14);
        const __m128i back3 = _mm_alignr_epi8(x, previous, 13);
        const __m128i leads = atLeast(x, k.lead2);
        // Whether the byte after each one must be a continuation byte.
        const __m128i wantsNext =
            _mm_or_si128(leads, _mm_or_si128(atLeast(back1, k.lead3), atLeast(back2, k.lead4)));
        const __m128i continuation = _mm_cmplt_epi8(x, k.lead2);
        __m128i faults = _mm_xor_si128(_mm_alignr_epi8(wantsNext, previousWants, 15), continuation);
        faults =
            _mm_or_si128(faults, _mm_or_si128(atLeast(x, k.noLead), _mm_cmpeq_epi8(x, k.lead2)));
        faults = _mm_or_si128(faults, _mm_and_si128(_mm_cmpeq_epi8(x, k.continuation),
                                                    _mm_or_si128(_mm_cmpeq_epi8(back1, k.lead3),
                                                                 _mm_cmpeq_epi8(back1, k.lead4))));
        uint32_t ends = ~maskOf(wantsNext) & 0xFFFF;
        const uint32_t faultMask = maskOf(faults) | nulFaults;
        if (faultMask) {
            // Only the characters before the fault count; decoding stops
            // after the last of them.
            const uint32_t beforeFault = (1u << __builtin_ctz(faultMask)) - 1;
            ends &= beforeFault;
            lineEnds &= beforeFault;
            fault = true;
            if (!ends) break;
        }

        // Payload bits, and those of the bytes before that belong to the
        // same character.
        const __m128i payload = _mm_and_si128(
            x, _mm_shuffle_epi8(k.payloadMasks, _mm_and_si128(_mm_srli_epi16(x, 4), k.bits4)));
        const __m128i continues2 = _mm_and_si128(continuation, _mm_cmplt_epi8(back1, k.lead2));
        const __m128i pay1 =
            _mm_and_si128(_mm_alignr_epi8(payload, previousPayload, 15), continuation);
        const __m128i pay2 =
            _mm_and_si128(_mm_alignr_epi8(payload, previousPayload, 14), continues2);
        const __m128i bits0 =
            _mm_or_si128(payload, _mm_slli_epi16(_mm_and_si128(pay1, k.bits2), 6));
        const __m128i bits8 = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(pay1, 2), k.bits6),
                                           _mm_slli_epi16(_mm_and_si128(pay2, k.bits4), 4));
        noteLineEnds(lineEnds, ends, i, out);
        // Characters of four bytes end where a byte from F0 up is three back.
        if (maskOf(atLeast(back3, k.lead4)) & ends) {
            const __m128i continues3 = _mm_and_si128(continues2, _mm_cmplt_epi8(back2, k.lead2));
            const __m128i pay3 =
                _mm_and_si128(_mm_alignr_epi8(payload, previousPayload, 13), continues3);
            const __m128i bits16 = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(pay2, 4), k.bits2),
                                                _mm_slli_epi16(_mm_and_si128(pay3, k.bits3), 2));
            out.count += storeGroup<true>(bits0, bits8, bits16, ends, to);
        } else {
            out.count += storeGroup<false>(bits0, bits8, zero, ends, to);
        }
        unfinished = __builtin_clz(ends) - 16; // a group always ends some character
        leadsAtEnd = maskOf(leads) >> 13;
        previous = x;
        previousPayload = payload;
        previousWants = wantsNext;
    }
    result = out;
    // After the last whole character: the next one is the careful decoder's
    // after a fault, else the last bytes are decoded one character at a time.
    const int taken = i - unfinished;
    return fault ? taken : decodeScalar(p, taken, size, NulEndsLine, result);
}

// ---- 32-byte groups (AVX2) -----------------------------------------------

// The constants of the 32-byte decoder, made once per call.
struct Constants32 {
    __m256i lead2, lead3, lead4, noLead, continuation, lineEnds;
    __m256i bits2, bits3, bits4, bits6, payloadMasks;
};

VARNEL_AVX2 inline __m256i splat32(unsigned char byte) {
    return opaque(_mm256_set1_epi8(static_cast<char>(byte)));
}

template <bool NulEndsLine> VARNEL_AVX2 inline Constants32 constants32() {
    return {splat32(kLead2),
            splat32(kLead3),
            splat32(kLead4),
            splat32(kNoLead),
            splat32(kContinuation),
            opaque(_mm256_setr_epi8(VARNEL_LINE_ENDS(NulEndsLine), VARNEL_LINE_ENDS(NulEndsLine))),
            splat32(0x03),
            splat32(0x07),
            splat32(0x0F),
            splat32(0x3F),
            opaque(_mm256_setr_epi8(VARNEL_PAYLOAD_MASKS, VARNEL_PAYLOAD_MASKS))};
}

VARNEL_AVX2 inline __m256i atLeast(__m256i x, __m256i limit) {
    return _mm256_cmpeq_epi8(_mm256_max_epu8(x, limit), x);
}

VARNEL_AVX2 inline uint32_t maskOf(__m256i bytes) {
    return static_cast<uint32_t>(_mm256_movemask_epi8(bytes));
}

// The bytes of x moved up by `back` places, with the previous group's last
// bytes coming in below; `joined` is the previous group's upper half and x's
// lower half (AVX2 byte shifts keep the two halves apart).
template <int back> VARNEL_AVX2 inline __m256i bytesBack(__m256i x, __m256i joined) {
    return _mm256_alignr_epi8(x, joined, 16 - back);
}

VARNEL_AVX2 inline __m256i joinHalves(__m256i previous, __m256i x) {
    return _mm256_permute2x128_si256(previous, x, 0x21);
}

// The shuffles for two masks of eight lanes, one per half.
VARNEL_AVX2 inline __m256i laneShuffles(unsigned low, unsigned high) {
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLaneCompression.of[low]))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLaneCompression.of[high])), 1);
}

// Moves the 16-bit lanes of `values` (two halves of eight) that `shuffle`
// keeps to the front of each half and widens them to 32 bits, with the
// lanes of `high` as their upper halves when FourByte: the characters of
// the lower half in `low`, those of the upper one in `upper`.
template <bool FourByte>
VARNEL_AVX2 inline void compress(__m256i values, __m256i high, __m256i shuffle, __m256i& low,
                                 __m256i& upper) {
    const __m256i packed = _mm256_shuffle_epi8(values, shuffle);
    if (FourByte) {
        const __m256i packedHigh = _mm256_shuffle_epi8(high, shuffle);
        const __m256i first = _mm256_unpacklo_epi16(packed, packedHigh);
        const __m256i second = _mm256_unpackhi_epi16(packed, packedHigh);
        low = _mm256_permute2x128_si256(first, second, 0x20);
        upper = _mm256_permute2x128_si256(first, second, 0x31);
    } else {
        low = _mm256_cvtepu16_epi32(_mm256_castsi256_si128(packed));
        upper = _mm256_cvtepu16_epi32(_mm256_extracti128_si256(packed, 1));
    }
}

// Stores the characters that end in the group, in byte order; returns how
// many there are.
template <bool FourByte>
VARNEL_AVX2 inline int storeGroupWide(__m256i bits0, __m256i bits8, __m256i bits16, uint32_t ends,
                                      wchar_t* to) {
    const __m256i zero = _mm256_setzero_si256();
    const unsigned m0 = ends & 0xFF, m1 = ends >> 8 & 0xFF, m2 = ends >> 16 & 0xFF, m3 = ends >> 24;
    // Per half: bytes 0-7 and 16-23 in the first, 8-15 and 24-31 in the second.
    __m256i c0, c1, c2, c3;
    compress<FourByte>(_mm256_unpacklo_epi8(bits0, bits8), _mm256_unpacklo_epi8(bits16, zero),
                       laneShuffles(m0, m2), c0, c2);
    compress<FourByte>(_mm256_unpackhi_epi8(bits0, bits8), _mm256_unpackhi_epi8(bits16, zero),
                       laneShuffles(m1, m3), c1, c3);
    const int n0 = __builtin_popcount(m0), n1 = n0 + __builtin_popcount(m1),
              n2 = n1 + __builtin_popcount(m2);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), c0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + n0), c1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + n1), c2);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + n2), c3);
    return n2 + __builtin_popcount(m3);
}

template <bool NulEndsLine>
VARNEL_AVX2 int decode32(const unsigned char* p, int size, Output& result) {
    const __m256i zero = _mm256_setzero_si256();
    const Constants32 k = constants32<NulEndsLine>();
    Output out = result;
    __m256i previous = zero, previousPayload = zero, previousWants = zero;
    uint32_t leadsAtEnd = 0;
    int i = 0;
    int unfinished = 0; // bytes of a character the last group did not finish
    bool fault = false;
    for (; i + 32 <= size && !fault; i += 32) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        uint32_t lineEnds = maskOf(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(k.lineEnds, x), x));
        const uint32_t nulFaults = NulEndsLine ? 0 : maskOf(_mm256_cmpeq_epi8(x, zero));
        wchar_t* to = out.characters + out.count;
        if ((maskOf(x) | leadsAtEnd | nulFaults) == 0) {
            __m256i* wide = reinterpret_cast<__m256i*>(to);
            const __m128i low = _mm256_castsi256_si128(x), upper = _mm256_extracti128_si256(x, 1);
            _mm256_storeu_si256(wide, _mm256_cvtepu8_epi32(low));
            _mm256_storeu_si256(wide + 1, _mm256_cvtepu8_epi32(_mm_srli_si128(low, 8)));
            _mm256_storeu_si256(wide + 2, _mm256_cvtepu8_epi32(upper));
            _mm256_storeu_si256(wide + 3, _mm256_cvtepu8_epi32(_mm_srli_si128(upper, 8)));
            noteLineEnds(lineEnds, 0xFFFFFFFFu, i, out);
            out.count += 32;
            unfinished = 0;
            previous = previousPayload = x;
            previousWants = zero;
            continue;
        }
        const __m256i joined = joinHalves(previous, x);
        const __m256i back1 = bytesBack<1>(x, joined);
        const __m256i back2 = bytesBack<2>(x, joined);
        const __m256i back3 = bytesBack<3>(x, joined);
        const __m256i leads = atLeast(x, k.lead2);
        const __m256i wantsNext = _mm256_or_si256(
            leads, _mm256_or_si256(atLeast(back1, k.lead3), atLeast(back2, k.lead4)));
        const __m256i continuation = _mm256_cmpgt_epi8(k.lead2, x);
        __m256i faults = _mm256_xor_si256(
            bytesBack<1>(wantsNext, joinHalves(previousWants, wantsNext)), continuation);
        faults = _mm256_or_si256(
            faults, _mm256_or_si256(atLeast(x, k.noLead), _mm256_cmpeq_epi8(x, k.lead2)));
        faults = _mm256_or_si256(
            faults, _mm256_and_si256(_mm256_cmpeq_epi8(x, k.continuation),
                                     _mm256_or_si256(_mm256_cmpeq_epi8(back1, k.lead3),
                                                     _mm256_cmpeq_epi8(back1, k.lead4))));
        uint32_t ends = ~maskOf(wantsNext);
        const uint32_t faultMask = maskOf(faults) | nulFaults;
        if (faultMask) {
            // Only the characters before the fault count; decoding stops
            // after the last of them.
            const uint32_t beforeFault = (1u << __builtin_ctz(faultMask)) - 1;
            ends &= beforeFault;
            lineEnds &= beforeFault;
            fault = true;
            if (!ends) break;
        }

        const __m256i payload = _mm256_and_si256(
            x, _mm256_shuffle_epi8(k.payloadMasks,
                                   _mm256_and_si256(_mm256_srli_epi16(x, 4), k.bits4)));
        const __m256i joinedPayload = joinHalves(previousPayload, payload);
        const __m256i continues2 =
            _mm256_and_si256(continuation, _mm256_cmpgt_epi8(k.lead2, back1));
        const __m256i pay1 = _mm256_and_si256(bytesBack<1>(payload, joinedPayload), continuation);
        const __m256i pay2 = _mm256_and_si256(bytesBack<2>(payload, joinedPayload), continues2);
        const __m256i bits0 =
            _mm256_or_si256(payload, _mm256_slli_epi16(_mm256_and_si256(pay1, k.bits2), 6));
        const __m256i bits8 =
            _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(pay1, 2), k.bits6),
                            _mm256_slli_epi16(_mm256_and_si256(pay2, k.bits4), 4));
        noteLineEnds(lineEnds, ends, i, out);
        if (maskOf(atLeast(back3, k.lead4)) & ends) {
            const __m256i continues3 =
                _mm256_and_si256(continues2, _mm256_cmpgt_epi8(k.lead2, back2));
            const __m256i pay3 = _mm256_and_si256(bytesBack<3>(payload, joinedPayload), continues3);
            const __m256i bits16 =
                _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(pay2, 4), k.bits2),
                                _mm256_slli_epi16(_mm256_and_si256(pay3, k.bits3), 2));
            out.count += storeGroupWide<true>(bits0, bits8, bits16, ends, to);
        } else {
            out.count += storeGroupWide<false>(bits0, bits8, zero, ends, to);
        }
        unfinished = __builtin_clz(ends); // a group always ends some character
        leadsAtEnd = maskOf(leads) >> 29;
        previous = x;
        previousPayload = payload;
        previousWants = wantsNext;
    }
    result = out;
    // After the last whole character: the next one is the careful decoder's
    // after a fault, else the last bytes are decoded one character at a time.
    const int taken = i - unfinished;
    return fault ? taken : decodeScalar(p, taken, size, NulEndsLine, result);
}

// Not every compiler names "lzcnt" for __builtin_cpu_supports, so it is read
// from the extended feature bits (ECX bit 5 of leaf 0x80000001).
bool hasLzcnt() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid(0x80000001u, &a, &b, &c, &d) && (c & (1u << 5)) != 0;
}

// The vector code needs SSSE3 (byte shuffles) and POPCNT, which the build
// does not assume, and AVX2 (with the bit instructions that came with it)
// for 32-byte groups; settled once, at start-up.
int widestLevel() {
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("ssse3") || !__builtin_cpu_supports("popcnt")) return 0;
    const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                      __builtin_cpu_supports("bmi2") && hasLzcnt();
    return wide ? 2 : 1;
}
#else
int widestLevel() {
    return 0;
}
#endif

template <bool NulEndsLine> int decodeCharacters(const unsigned char* p, int size, Output& out) {
    return decodeScalar(p, 0, size, NulEndsLine, out);
}

using Decoder = int (*)(const unsigned char*, int, Output&);

// By level, for NUL that reads as a space and NUL that ends lines.
const Decoder kDecoders[][2] = {
    {decodeCharacters<false>, decodeCharacters<true>},
#ifdef __SSE2__
    {decode16<false>, decode16<true>},
    {decode32<false>, decode32<true>},
#endif
};

const int kWidestLevel = widestLevel();
int s_level = kWidestLevel;

} // namespace

int Utf8BlockDecoder::setLevel(int level) {
    level = std::max(0, std::min(level, kWidestLevel));
    s_level = level;
    return level;
}

int Utf8BlockDecoder::decode(const unsigned char* bytes, int size, bool nulEndsLine) {
    // Room for every byte as a character, and for the eight characters a
    // vector store writes past the last one it counts.
    const size_t room = static_cast<size_t>(size) + 32;
    if (m_characters.size() < room) m_characters.resize(room);
    if (m_lineEnds.size() < room) m_lineEnds.resize(room);
    Output out{m_characters.data(), m_lineEnds.data()};
    const int taken = kDecoders[s_level][nulEndsLine](bytes, size, out);
    m_characterCount = out.count;
    m_lineEndCount = out.lineEndCount;
    return taken;
}
