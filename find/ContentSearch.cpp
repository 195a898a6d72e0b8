#include "find/ContentSearch.h"

#include "find/FindQuery.h"
#include "foundation/BlockCacheFile.h"
#include "foundation/CodePage.h"
#include "foundation/TextFileReader.h"
#include "viewer/ByteSearch.h"
#include "viewer/CharacterSearch.h"


ContentSearch::ContentSearch(const FindQuery& query) {
    if (query.codePage <= 0) {
        m_characters = std::make_unique<CharacterSearch>(query.text, query.caseSensitive,
                                                         query.wholeWord);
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

int64_t ContentSearch::searchCharacters(const Westring& path) {
    TextFileReader file;
    if (file.open(path) != 0) return kOpenError;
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
