#pragma once

#include "foundation/FileTime.h"
#include "foundation/Westring.h"

#include <cstddef>
#include <cstdint>

// A buffered POSIX file with one 4096-byte buffer that holds either read-ahead
// data or pending output.
//
// Errors are errno values (0 = success) returned by every operation and kept
// in the object; once an error is kept, further reads and writes return it
// without doing anything. Running out of data is the error -1; seeking and
// writing forget it, any other error stays until clearError() or the next
// open(). Not thread-safe.
class StdFile {
public:
    enum OpenFlag : unsigned {
        // Only together with OpenWrite: read-write access.
        OpenRead = 1,
        // Write access; the file is truncated unless OpenAppend is given.
        OpenWrite = 2,
        OpenCreate = 4,
        // Keep the contents and start at the end.
        OpenAppend = 8,
        // Keep the descriptor open in child processes.
        OpenInherit = 16,
        // Text mode: writeText() and writeLine() write "\n" as "\r\n".
        OpenText = 32,
        // Create with permissions 0775 rather than 0664.
        OpenExecutable = 64,
    };
    static constexpr size_t BufferSize = 4096;
    // The error kept when a read finds no more data.
    static constexpr int EndOfFile = -1;

    StdFile();
    virtual ~StdFile();
    StdFile(const StdFile&) = delete;
    StdFile& operator=(const StdFile&) = delete;

    // Opens path (converted to the system's bytes) with a set of OpenFlag
    // bits, closing the file already open first.
    virtual int open(const Westring& path, unsigned flags = 0);
    // Writes pending output and closes the descriptor; closing a closed file
    // is fine.
    virtual int close();
    bool isOpen() const { return m_fd >= 0; }
    int descriptor() const { return m_fd; }
    const Westring& name() const { return m_name; }
    int error() const { return m_error; }
    void clearError() { m_error = 0; }
    bool textMode() const { return m_textMode; }

    // Reads up to n bytes. With a count, a short read is fine and reading
    // nothing at the end is EndOfFile; without one, anything short of n bytes
    // is EndOfFile.
    virtual int read(void* buffer, size_t n, size_t* count = nullptr);
    // Reads bytes up to a line feed or a zero byte (which are consumed), at
    // most size - 1 of them; trailing CR and LF are dropped and the result
    // is zero-terminated. EndOfFile when nothing is left.
    virtual int readLine(char* buffer, size_t size);
    virtual int write(const void* data, size_t n);
    // Zero-terminated text, "\n" written as "\r\n" in text mode.
    int writeText(const char* text);
    int writeLine(const char* text);
    int flush();

    // Moves to an absolute position; stays inside the read buffer when it
    // can. seekBy() moves relative to tell().
    virtual int seek(int64_t offset);
    int seekBy(int64_t delta) { return seek(tell() + delta); }
    virtual int64_t tell() const;
    int rewind() { return seek(0); }
    virtual int truncate(int64_t length);
    int size(int64_t& result);

    int modificationTime(FileTime& result);
    // Sets the modification time, leaving the access time alone; pending
    // output is written first so it cannot move the time again.
    int setModificationTime(FileTime time);
    int setModificationTime(uint16_t packedDate, uint16_t packedTime);

protected:
    int fail(int error) {
        m_error = error;
        return error;
    }
    // Reads one byte through the buffer: the byte, or -1 at the end or on an
    // error (kept in the object).
    int readByte();

private:
    enum Mode { Reading = 0, Writing = 1 };

    int fillBuffer();
    int switchToWriting();
    int writeOut(const void* data, size_t n);

    int m_fd = -1;
    int m_error = 0;
    unsigned char* m_buffer;
    size_t m_bufferPos = 0;
    size_t m_bufferFill = 0;
    Mode m_mode = Reading;
    int64_t m_filePos = 0;
    bool m_textMode = false;
    Westring m_name;
};
