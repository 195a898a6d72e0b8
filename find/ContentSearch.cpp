#include "find/ContentSearch.h"

#include "find/FindQuery.h"
#include "foundation/BlockCacheFile.h"
#include "foundation/CodePage.h"
#include "foundation/FileNameCodec.h"
#include "foundation/TextFileReader.h"
#include "viewer/ByteSearch.h"
#include "viewer/CharacterSearch.h"

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

ContentSearch::ContentSearch(const FindQuery& query) {
    if (query.codePage <= 0) {
        m_characters =
            std::make_unique<CharacterSearch>(query.text, query.caseSensitive, query.wholeWord);
        m_asciiPattern = true;
        for (int i = 0; i < query.text.length(); ++i)
            if (query.text[i] >= 128) m_asciiPattern = false;
        return;
    }
    ByteSearch::buildFoldTable(query.codePage, m_fold);
    ByteSearch::buildWordBytes(query.codePage, m_wordBytes);
    m_pattern = CodePage::fromWide(query.codePage, query.text);
    m_bytes = std::make_unique<ByteSearch>(m_pattern, query.caseSensitive ? nullptr : m_fold,
                                           query.wholeWord ? m_wordBytes : nullptr);
}

ContentSearch::~ContentSearch() = default;

int64_t ContentSearch::search(const Westring& path) {
    return m_bytes ? searchBytes(path) : searchCharacters(path);
}

// Whether an ASCII text can be looked for without settling the file's
// encoding first: a file without NUL bytes in the part the detector reads is
// UTF-8 or a single-byte code page (a byte-order mark still wins), and in
// all of those ASCII characters are the same single bytes, which UTF-8 never
// uses inside a longer sequence. Detecting takes longer than the search of
// most files.
bool ContentSearch::asciiWillDo(const Westring& path) const {
    if (!m_asciiPattern) return false;
    const int fd = ::open(FileNameCodec::toBytes(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    static thread_local char head[TextFileReader::DetectionLimit];
    const ssize_t got = pread(fd, head, sizeof head, 0);
    ::close(fd);
    return got >= 0 && !memchr(head, 0, static_cast<size_t>(got));
}

int64_t ContentSearch::searchCharacters(const Westring& path) {
    TextFileReader file;
    const EncodingMode encoding = asciiWillDo(path) ? EncodingUtf8 : EncodingUndetermined;
    if (file.open(path, 0, encoding) != 0) return kOpenError;
    int64_t end = 0;
    const int64_t found = m_characters->forward(file, file.dataStart(), end);
    if (found == CharacterSearch::kInterrupted) return kInterrupted;
    return found < 0 ? kNotFound : found;
}

int64_t ContentSearch::searchBytes(const Westring& path) {
    BlockCacheFile file;
    if (file.open(path) != 0) return kOpenError;
    if (m_pattern.empty()) return kNotFound;
    const int64_t found = m_bytes->forward(file, 0);
    if (found == ByteSearch::kInterrupted) return kInterrupted;
    return found < 0 ? kNotFound : found;
}
