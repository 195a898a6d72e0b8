#pragma once

#include <cstddef>
#include <vector>

class StdFile;

namespace VNEditor {

// Writes lines as UTF-8 through a large buffer, so a big file goes out in
// few system calls and ASCII text is copied a byte at a time without going
// through the general encoder. Other encodings use TextFileReader's writer.
class Utf8LineWriter {
public:
    static constexpr size_t kBufferSize = 1 << 20;

    Utf8LineWriter(StdFile& file, bool lfOnly);
    // A zero-terminated line, and the line end when asked.
    int writeLine(const wchar_t* text, bool withLineEnd);
    // Writes what is buffered; 0 or an errno value.
    int flush();

private:
    StdFile& m_file;
    const bool m_lfOnly;
    std::vector<char> m_buffer;
    size_t m_used = 0;
};

} // namespace VNEditor
