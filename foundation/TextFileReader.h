#pragma once

#include "foundation/BlockCacheFile.h"
#include "foundation/EncodingMode.h"
#include "foundation/FileTime.h"
#include "foundation/Utf8BlockDecoder.h"
#include "foundation/Westring.h"

#include <cstdint>

// A text file read through the block cache and decoded character by
// character (UTF-8 lines a whole cached block at a time): UTF-32 and UTF-16
// in either byte order, UTF-8, or a single-byte code page. The encoding is
// given by the caller or detected on open (a byte-order mark, else a scan of
// the first 32 KiB). Lines are split at CR, LF, CR LF or LF CR; the first
// line end decides the file's line end style, which writing repeats.
// Writing encodes lines in the same encoding.
//
// Undecodable UTF-8 bytes are counted (invalidCount()) and read as their low
// seven bits. Not thread-safe beyond what BlockCacheFile provides.
class TextFileReader : public BlockCacheFile {
public:
    enum LineEndStyle { LineEndCrLf = 0, LineEndLf = 1, LineEndUndecided = 2 };
    static constexpr int InitialLineCapacity = 65536;
    // The longest line readLine() builds, in characters (lengths are ints).
    // A longer line, or one memory cannot hold, makes readLine() throw
    // std::bad_alloc, as new does, instead of writing past its buffer.
    // Tests lower it; it stays at least InitialLineCapacity.
    static int64_t lineLimit;
    // Bytes examined when detecting the encoding.
    static constexpr int DetectionLimit = 32768;

    TextFileReader();
    ~TextFileReader() override;

    // Opens path and settles the encoding: a byte-order mark wins (and is
    // skipped), else a given encoding stays, else EncodingUndetermined
    // detects it.
    int open(const Westring& path, unsigned flags, EncodingMode encoding);
    int open(const Westring& path, unsigned flags = 0) override {
        return open(path, flags, EncodingUndetermined);
    }

    // The next character, or -1 at the end of the file.
    int getChar();
    // Steps back one character and returns the character there (the read
    // position stays on it); -1 at the start of the data.
    int getPreviousChar();
    // The next line without its line end, zero-terminated, in a buffer owned
    // by the reader and valid until the next call; null at the end.
    const wchar_t* readLine(int& length);

    // Writes the mark of the encoding at offset 0 when the file had (or is
    // to get) one; the position is left after the mark.
    int writeByteOrderMark();
    // Encodes one line, followed by the line end of the file's style when
    // withLineEnd is set (LF for LF files, CR LF otherwise).
    int writeLine(const wchar_t* text, int length, bool withLineEnd);
    int writeLine(const Westring& text, bool withLineEnd) {
        return writeLine(text.c_str(), text.length(), withLineEnd);
    }
    // Cuts the file at the current write position.
    int finishWriting();

    EncodingMode encoding() const { return m_encoding; }
    bool bigEndian() const {
        return m_encoding == EncodingUtf32BE || m_encoding == EncodingUtf16BE;
    }
    void setEncoding(EncodingMode encoding) {
        m_encoding = encoding;
        forgetDecodedBlock();
    }
    int codePage() const { return m_codePage; }
    void setCodePage(int codePage);
    bool hasByteOrderMark() const { return m_byteOrderMark; }
    void setByteOrderMark(bool on) { m_byteOrderMark = on; }
    int64_t dataStart() const { return m_dataStart; }
    int64_t readPosition() const { return m_readPosition; }
    void setReadPosition(int64_t position) { m_readPosition = position; }
    int invalidCount() const { return m_invalidCount; }
    LineEndStyle lineEndStyle() const { return m_lineEndStyle; }
    void setLineEndStyle(LineEndStyle style) { m_lineEndStyle = style; }
    bool lastLineTerminated() const { return m_lastLineTerminated; }
    // When clear, a NUL character reads as a space (the viewer's choice).
    void setNulFlag(bool on) {
        m_nulFlag = on;
        forgetDecodedBlock();
    }
    bool nulFlag() const { return m_nulFlag; }
    FileTime modificationTimeAtOpen() const { return m_modificationTime; }

    // "UTF-32", "UTF-16", "UTF-8", "CP<n>" or empty for undetermined.
    Westring encodingName() const { return encodingName(m_encoding, m_codePage); }
    static Westring encodingName(EncodingMode encoding, int codePage);
    // The code page used for 8-bit files unless told otherwise (the
    // configured one; 850 until the configuration sets it).
    static int defaultCodePage();
    static void setDefaultCodePage(int codePage);

    // UTF-8 lines are decoded with the widest vectors the processor runs:
    // 0 one character at a time, 1 16-byte groups, 2 32-byte groups. Tests
    // lower the level to check every path gives the same lines; returns the
    // level now in use (never above what the processor runs).
    // Thread: call only while no file is being read.
    static int setVectorLevel(int level);

private:
    // Callers read decoded lines; the byte form of the file below would
    // bypass the decoder.
    using BlockCacheFile::readLine;

    void detectEncoding();
    bool detectByteOrderMark();
    int decodeCodePage(int byte);
    void buildCodePageTable();
    int getUtf8Char();
    int getWideChar(int bytes);
    int finishChar(int c) const { return (c == 0 && !m_nulFlag) ? ' ' : c; }
    enum class Scan { LineEnded, NeedsDecoder };
    // The UTF-8 path of readLine(): lines come from whole cached blocks
    // decoded at once, and getChar() settles only what the block decoder
    // leaves (a sequence across a block boundary, an invalid sequence, the
    // end of the file). A line that ends in the decoded block may be handed
    // out where it lies (line), else it is gathered in the line buffer.
    const wchar_t* readLineFromDecoders(int& length) __attribute__((noinline));
    Scan scanUtf8(int& length, bool& any, const wchar_t*& line);
    int takeLineEnd();
    bool blockInStep() const;
    bool decodeBlock();
    // Called whenever the decoded block may no longer read as it did.
    void forgetDecodedBlock() { m_blockStart = -1; }
    void appendToLine(int& length, const wchar_t* text, int count);
    void endLine(int first);
    void reserveLine(int64_t capacity) {
        if (capacity > m_lineCapacity) growLine(capacity);
    }
    void growLine(int64_t capacity);
    bool isLineEnd(int c) const { return c == '\n' || c == '\r' || c == 0; }
    int writeEncoded(const wchar_t* text, int length);
    int writeCodePage(const wchar_t* text, int length);

    EncodingMode m_encoding = EncodingUndetermined;
    int m_codePage;
    bool m_byteOrderMark = false;
    int64_t m_dataStart = 0;
    int64_t m_readPosition = 0;
    int m_invalidCount = 0;
    LineEndStyle m_lineEndStyle = LineEndUndecided;
    bool m_lastLineTerminated = false;
    bool m_nulFlag = true;
    FileTime m_modificationTime;
    wchar_t* m_line = nullptr;
    int m_lineCapacity = 0;
    wchar_t m_codePageTable[256];
    int m_codePageTableFor = -1;

    // The decoded block: bytes from m_blockStart (-1: none), of which the
    // decoder took m_blockTaken out of m_blockSize; the next line starts at
    // byte m_blockNext, character m_nextCharacter, and ends at line end
    // m_nextLineEnd.
    Utf8BlockDecoder m_decoder;
    int64_t m_blockStart = -1;
    int64_t m_blockNext = 0;
    int m_blockSize = 0;
    int m_blockTaken = 0;
    int m_nextLineEnd = 0;
    int m_nextCharacter = 0;
};
