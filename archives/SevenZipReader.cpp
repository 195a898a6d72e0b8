/*
 * Lists 7-Zip members through libarchive, which pulls bytes from an ArchiveSource via read, seek
 * and skip callbacks that share one position in a Reading. read checks the leading signature,
 * registers the callbacks, and passes each header libarchive yields to addEntry, which turns it
 * into MemberFields and a name. A member with no name is listed under the archive's own file name
 * without its last extension.
 */
#include "archives/SevenZipReader.h"

#include "archives/SingleMemberName.h"

#include <archive.h>
#include <archive_entry.h>
#include <cstdio>
#include <cstring>
#include <langinfo.h>
#include <vector>

namespace {

const unsigned char kSignature[] = {0x37, 0x7A, 0xBC, 0xAF, 0x27, 0x1C};

// libarchive reads through our source, so the checks on every read hold
// for it too.
struct Reading {
    ArchiveSource* source;
    int64_t position = 0;
    // readBlock hands libarchive this one buffer, so a block stays valid only until the next read
    // callback.
    std::vector<unsigned char> buffer = std::vector<unsigned char>(65536);
};

la_ssize_t readBlock(struct archive*, void* data, const void** block) {
    auto* r = static_cast<Reading*>(data);
    // A return of zero tells libarchive the data has ended.
    size_t got = r->source->readSome(r->position, r->buffer.data(), r->buffer.size());
    r->position += int64_t(got);
    *block = r->buffer.data();
    return la_ssize_t(got);
}

la_int64_t seekTo(struct archive*, void* data, la_int64_t offset, int whence) {
    auto* r = static_cast<Reading*>(data);
    // Any whence other than SEEK_SET or SEEK_CUR counts from the source size.
    int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? r->position : r->source->size();
    int64_t target = base + offset;
    if (target < 0) return ARCHIVE_FATAL;
    r->position = target;
    return target;
}

la_int64_t skipBy(struct archive* a, void* data, la_int64_t request) {
    auto* r = static_cast<Reading*>(data);
    int64_t left = r->source->size() - r->position;
    // The skip is clamped to the bytes left: size 100, position 90 and request 50 skip 10; a
    // position past the end skips 0.
    int64_t step = request < left ? request : left;
    if (step < 0) step = 0;
    seekTo(a, data, step, SEEK_CUR);
    return step;
}

bool localeIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

void addEntry(ArchiveListing& listing, struct archive_entry* member, const std::wstring& fileName) {
    MemberFields fields;
    fields.directory = archive_entry_filetype(member) == AE_IFDIR;
    if (archive_entry_size_is_set(member)) fields.size = uint64_t(archive_entry_size(member));
    if (archive_entry_mtime_is_set(member)) fields.setUnixTime(archive_entry_mtime(member));
    // Names come out in the locale's character set; asking for UTF-8 in
    // another one costs a converter per member.
    if (localeIsUtf8()) {
        const char* path = archive_entry_pathname(member);
        if (path && *path) {
            std::string name(path);
            // Directories are given a trailing slash whether or not libarchive stored one.
            if (fields.directory && name.back() != '/') name += '/';
            listing.add(name.data(), name.size(), NameText::kUtf8, fields);
            return;
        }
    } else if (const wchar_t* path = archive_entry_pathname_w(member)) {
        if (*path) {
            std::wstring name(path);
            if (fields.directory && name.back() != L'/') name += L'/';
            listing.add(name.data(), name.size(), fields);
            return;
        }
    }
    // With no usable name, "photos.7z" gives "photos"; a name with no dot, or whose last dot is
    // its first character, is kept whole.
    size_t dot = fileName.find_last_of(L'.');
    std::wstring name = dot == std::wstring::npos || dot == 0 ? fileName : fileName.substr(0, dot);
    listing.add(name.data(), name.size(), fields);
}

} // namespace

ArchiveRead SevenZipReader::read(ArchiveSource& source, ArchiveListing& listing,
                                 const std::wstring& fileName) {
    unsigned char head[sizeof kSignature];
    if (!source.read(0, head, sizeof head) || std::memcmp(head, kSignature, sizeof head) != 0)
        return ArchiveRead::kNotRecognised;
    struct archive* a = archive_read_new();
    // Once the signature matches, the file counts as recognised even if libarchive cannot start or
    // open it; members added before a failure stay listed.
    if (!a) return ArchiveRead::kRecognised;
    archive_read_support_format_7zip(a);
    // reading lives in this stack frame, so archive_read_free must run before returning.
    Reading reading{&source};
    archive_read_set_callback_data(a, &reading);
    archive_read_set_read_callback(a, readBlock);
    archive_read_set_seek_callback(a, seekTo);
    archive_read_set_skip_callback(a, skipBy);
    if (archive_read_open1(a) == ARCHIVE_OK) {
        struct archive_entry* member = nullptr;
        for (;;) {
            int status = archive_read_next_header(a, &member);
            // ARCHIVE_EOF or any error ends the listing; a warning still comes with a usable
            // header.
            if (status != ARCHIVE_OK && status != ARCHIVE_WARN) break;
            addEntry(listing, member, fileName);
        }
    }
    archive_read_free(a);
    return ArchiveRead::kRecognised;
}
