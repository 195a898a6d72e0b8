#include "editor/Utf8LineWriter.h"

#include "foundation/StdFile.h"
#include "foundation/Utf8.h"

namespace VNEditor {

Utf8LineWriter::Utf8LineWriter(StdFile& file, bool lfOnly)
    : m_file(file), m_lfOnly(lfOnly), m_buffer(kBufferSize) {}

int Utf8LineWriter::flush() {
    if (m_used == 0) return 0;
    const int error = m_file.write(m_buffer.data(), m_used);
    m_used = 0;
    return error;
}

int Utf8LineWriter::writeLine(const wchar_t* text, int length, bool withLineEnd) {
    // Room for the longest encoding of every character and the line end.
    constexpr size_t kMostPerChar = 4;
    for (int i = 0; i < length;) {
        if (kBufferSize - m_used < kMostPerChar + 2)
            if (int error = flush()) return error;
        const size_t room = (kBufferSize - m_used - 2) / kMostPerChar;
        const int end = length - i < static_cast<int>(room) ? length : i + static_cast<int>(room);
        char* out = m_buffer.data() + m_used;
        for (; i < end; ++i) {
            const wchar_t c = text[i];
            if (c < 0x80 && c >= 0)
                *out++ = static_cast<char>(c);
            else
                out += Utf8::encodeChar(c, out);
        }
        m_used = static_cast<size_t>(out - m_buffer.data());
    }
    if (!withLineEnd) return 0;
    if (kBufferSize - m_used < 2)
        if (int error = flush()) return error;
    if (!m_lfOnly) m_buffer[m_used++] = '\r';
    m_buffer[m_used++] = '\n';
    return 0;
}

} // namespace VNEditor
