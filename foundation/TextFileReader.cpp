#include "foundation/TextFileReader.h"

#include "foundation/CodePage.h"
#include "foundation/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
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
    return Utf8BlockDecoder::setLevel(level);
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
    forgetDecodedBlock();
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

int64_t TextFileReader::lineLimit = INT_MAX / 2;

void TextFileReader::growLine(int64_t capacity) {
    if (capacity > lineLimit) throw std::bad_alloc();
    int64_t grown = m_lineCapacity ? m_lineCapacity : InitialLineCapacity;
    while (grown < capacity)
        grown *= 2;
    grown = std::min(grown, lineLimit);
    void* larger = realloc(m_line, sizeof(wchar_t) * static_cast<size_t>(grown));
    if (!larger) throw std::bad_alloc();
    m_line = static_cast<wchar_t*>(larger);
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

// Decodes the cached bytes from the read position to the end of their block.
bool TextFileReader::decodeBlock() {
    int64_t available;
    const unsigned char* p = span(m_readPosition, available);
    if (!p) {
        m_blockStart = -1;
        return false;
    }
    m_blockSize = static_cast<int>(available);
    m_blockTaken = m_decoder.decode(p, m_blockSize, m_nulFlag);
    m_blockStart = m_blockNext = m_readPosition;
    m_nextLineEnd = 0;
    m_nextCharacter = 0;
    return true;
}

void TextFileReader::appendToLine(int& length, const wchar_t* text, int count) {
    reserveLine(static_cast<int64_t>(length) + count + 1);
    memcpy(m_line + length, text, sizeof(wchar_t) * static_cast<size_t>(count));
    length += count;
}

bool TextFileReader::blockInStep() const {
    return m_blockStart >= 0 && m_readPosition == m_blockNext;
}

TextFileReader::Scan TextFileReader::scanUtf8(int& length, bool& any, const wchar_t*& line) {
    for (;;) {
        if (!blockInStep() && !decodeBlock()) return Scan::NeedsDecoder;
        const wchar_t* characters = m_decoder.characters() + m_nextCharacter;
        if (m_nextLineEnd < m_decoder.lineEndCount()) {
            // A line that began in the decoded block is handed out where it
            // lies; one that began earlier is completed in the line buffer.
            const int count = m_decoder.lineEnds()[m_nextLineEnd].character - m_nextCharacter;
            if (length == 0) {
                line = characters;
                length = count;
            } else {
                appendToLine(length, characters, count);
                m_line[length] = 0;
            }
            if (int first = takeLineEnd()) endLine(first);
            return Scan::LineEnded;
        }
        // No line end left: the rest of the characters start the line.
        appendToLine(length, characters, m_decoder.characterCount() - m_nextCharacter);
        const int64_t end = m_blockStart + m_blockTaken;
        any |= end > m_readPosition;
        m_readPosition = end;
        m_blockStart = -1;
        // Stopped short of the block's end: what comes next is the careful
        // decoder's (an invalid or cut sequence, say).
        if (m_blockTaken < m_blockSize) return Scan::NeedsDecoder;
    }
}

// Moves past the decoded block's next line end, which the line's last
// character becomes the terminating zero of. Returns the line end when
// endLine() must still look for its partner (the file's first line end, or
// the partner lies past the decoded bytes), else 0.
inline int TextFileReader::takeLineEnd() {
    const Utf8BlockDecoder::LineEnd* ends = m_decoder.lineEnds();
    const Utf8BlockDecoder::LineEnd end = ends[m_nextLineEnd++];
    wchar_t* characters = m_decoder.characters();
    const int first = characters[end.character];
    characters[end.character] = 0;
    m_nextCharacter = end.character + 1;
    m_readPosition = m_blockNext = m_blockStart + end.byte + 1;
    m_lastLineTerminated = true;
    if (first == 0) return 0;
    if (m_lineEndStyle == LineEndUndecided || end.byte + 1 >= m_blockTaken) return first;
    // Every CR and LF of the decoded bytes is a noted line end, so the
    // partner, if there is one, is the next of them.
    if (m_nextLineEnd < m_decoder.lineEndCount() && ends[m_nextLineEnd].byte == end.byte + 1) {
        const int second = characters[ends[m_nextLineEnd].character];
        if (second != first && second + first == '\r' + '\n') {
            ++m_nextLineEnd;
            ++m_nextCharacter;
            m_readPosition = ++m_blockNext;
        }
    }
    return 0;
}

const wchar_t* TextFileReader::readLine(int& length) {
    // Most lines lie whole in the decoded block.
    if (blockInStep() && m_nextLineEnd < m_decoder.lineEndCount()) {
        const wchar_t* line = m_decoder.characters() + m_nextCharacter;
        length = m_decoder.lineEnds()[m_nextLineEnd].character - m_nextCharacter;
        if (int first = takeLineEnd()) endLine(first);
        return line;
    }
    return readLineFromDecoders(length);
}

// readLine() for every other case: a line the decoded block does not hold
// from its start, other encodings, the end of the file.
const wchar_t* TextFileReader::readLineFromDecoders(int& length) {
    length = 0;
    const wchar_t* line = nullptr; // the line buffer unless the block serves
    reserveLine(InitialLineCapacity);
    bool any = false;
    for (;;) {
        if (m_encoding == EncodingUtf8 && scanUtf8(length, any, line) == Scan::LineEnded)
            return line ? line : m_line;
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
    forgetDecodedBlock();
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
    forgetDecodedBlock();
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
