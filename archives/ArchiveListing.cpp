/*
 * Turns raw member names and fields from archive readers into pooled ArchiveEntry records. Names
 * are decoded to wide text, split into directory and name by m_path, copied into the pool and
 * appended to m_entries. add returns false to stop the reader on cancel or when out of memory. A
 * path the parser rejects is skipped, and reading goes on.
 */
#include "archives/ArchiveListing.h"

#include "foundation/CodePage.h"
#include "foundation/FileNameCodec.h"
#include "foundation/Utf8.h"
#include "panels/DosDateTime.h"

#include <cstring>
#include <cwchar>

void MemberFields::setUnixTime(int64_t when) {
    // Times that are not positive, or that lie beyond the fixed upper limit, mark both date and
    // time unknown.
    if (when <= 0 || when > int64_t(0x7FFFFFFFFFFF)) {
        date = time = kArchiveUnknownDate;
        return;
    }
    DosDateTime packed = DosDateTime::fromTime(time_t(when));
    date = packed.date;
    time = packed.time;
}

// A code page of 0 selects 850.
ArchiveListing::ArchiveListing(int codePage) : m_codePage(codePage ? codePage : 850) {}

namespace {

bool isAscii(const char* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) return false;
    return true;
}

} // namespace

void ArchiveListing::decode(const char* bytes, size_t length, NameText text,
                            std::wstring& out) const {
    out.clear();
    if (length == 0) return;
    // A stored name ends at its first zero byte, as a C string would.
    const void* zero = std::memchr(bytes, 0, length);
    if (zero) length = size_t(static_cast<const char*>(zero) - bytes);
    // Pure ASCII widens byte by byte, with no conversion.
    if (isAscii(bytes, length)) {
        out.assign(bytes, bytes + length);
        return;
    }
    std::string copy(bytes, length);
    Westring wide;
    bool utf8 = Utf8::decode(copy.c_str(), int(length), wide);
    // Valid UTF-8, or a reader stating UTF-8, goes through the file-name codec. Otherwise the
    // listing's code page is used, falling back to the codec when that conversion fails.
    if (utf8 || text == NameText::kUtf8) {
        wide = FileNameCodec::toWide(copy.c_str());
    } else if (!CodePage::toWide(m_codePage, copy.c_str(), int(length), wide)) {
        wide = FileNameCodec::toWide(copy.c_str());
    }
    // Assigning from c_str cuts the text at the first zero the conversion produced.
    out.assign(wide.c_str());
}

bool ArchiveListing::add(const char* path, size_t length, NameText text,
                         const MemberFields& fields) {
    decode(path, length, text, m_text);
    // m_text is one buffer reused across calls; its content is valid only until the next add.
    return add(m_text.data(), m_text.size(), fields);
}

const wchar_t* ArchiveListing::pooled(const std::wstring& text) {
    auto* copy = m_pool.allocArray<wchar_t>(text.size() + 1);
    if (copy) std::wmemcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

bool ArchiveListing::add(const wchar_t* path, size_t length, const MemberFields& fields) {
    if (m_cancelled.load(std::memory_order_relaxed)) return false;
    // The cancel callback runs only when count's low ten bits are all set, on counts 1023, 2047
    // and so on.
    if (m_cancelCheck && (count & 1023) == 1023 && m_cancelCheck()) return false;
    if (!m_path.parse(path, length)) return true;
    // Members mostly come directory by directory: share the directory text
    // with the member before.
    if (!m_lastDirectory || m_path.directory.compare(m_lastDirectory) != 0)
        m_lastDirectory = pooled(m_path.directory);
    auto* e = static_cast<ArchiveEntry*>(m_pool.alloc(sizeof(ArchiveEntry)));
    const wchar_t* name = pooled(m_path.name);
    // Out of memory: the members read so far are what there is.
    if (!e || !name || !m_lastDirectory) return false;
    e->directory = m_lastDirectory;
    e->name = name;
    e->size = fields.size;
    e->compressedSize = fields.compressedSize;
    e->owner = fields.owner;
    e->group = fields.group;
    e->date = fields.date;
    e->time = fields.time;
    e->flags = uint16_t((fields.directory || m_path.trailingSlash ? kArchiveDirectory : 0) |
                        (m_path.renamed ? kArchiveRenamed : 0));
    e->dotPrefixed = m_path.dotPrefixed;
    // Directories always get size 0, whatever the archive stored.
    if (e->isDirectory()) e->size = 0;
    m_entries.append(e);
    count = count + 1;
    return true;
}
