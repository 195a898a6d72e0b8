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

int Utf8LineWriter::writeLine(const wchar_t* text, bool withLineEnd) {
    // One pass over the zero-terminated line; the buffer is flushed when
    // the longest character and a line end might no longer fit.
    constexpr size_t kReserve = 4 + 2;
    char* out = m_buffer.data() + m_used;
    const char* limit = m_buffer.data() + kBufferSize - kReserve;
    for (; *text; ++text) {
        if (out > limit) {
            m_used = static_cast<size_t>(out - m_buffer.data());
            if (int error = flush()) return error;
            out = m_buffer.data();
        }
        const wchar_t c = *text;
        if (c < 0x80 && c >= 0)
            *out++ = static_cast<char>(c);
        else
            out += Utf8::encodeChar(c, out);
    }
    if (withLineEnd) {
        if (!m_lfOnly) *out++ = '\r';
        *out++ = '\n';
    }
    m_used = static_cast<size_t>(out - m_buffer.data());
    return 0;
}

} // namespace VNEditor
