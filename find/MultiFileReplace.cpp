/*
 * Replaces a byte pattern throughout one file at a time. The constructor encodes the text and the
 * replacement in the chosen code page, or in UTF-8, and builds a ByteSearch with optional fold and
 * word tables. replaceIn resolves the target and looks for a first occurrence; only if there is
 * one does rewrite create a temporary beside the target, copy owner and mode to it, have writeNew
 * stream kept spans and replacements into it, sync it and rename it over the target. On any
 * failure the temporary is unlinked and the count reset to 0.
 */
#include "find/MultiFileReplace.h"

#include "editor/SafeFileSave.h"
#include "foundation/BlockCacheFile.h"
#include "foundation/CodePage.h"
#include "foundation/FileDescriptor.h"
#include "foundation/FileNameCodec.h"
#include "foundation/StaleTemporaries.h"
#include "viewer/ByteSearch.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// UTF-8 text: ASCII letters fold, and every byte of a multi-byte character
// counts as part of a word.
void utf8Tables(unsigned char fold[256], bool wordBytes[256]) {
    // Only ASCII letters fold, so byte 65 folds to 97, while 196 stays 196.
    for (int b = 0; b < 256; ++b) {
        fold[b] = static_cast<unsigned char>(b < 128 ? tolower(b) : b);
        wordBytes[b] = b >= 128 || isalnum(b) || b == '_';
    }
}

} // namespace

MultiFileReplace::MultiFileReplace(const Options& options) {
    if (options.codePage > 0) {
        ByteSearch::buildFoldTable(options.codePage, m_fold);
        ByteSearch::buildWordBytes(options.codePage, m_wordBytes);
        m_pattern = CodePage::fromWide(options.codePage, options.text);
        m_replacement = CodePage::fromWide(options.codePage, options.replacement);
    } else {
        utf8Tables(m_fold, m_wordBytes);
        m_pattern = options.text.toUtf8();
        m_replacement = options.replacement.toUtf8();
    }
    // A null table turns that feature off. The tables are members, so they outlive m_search.
    m_search = std::make_unique<ByteSearch>(m_pattern, options.caseSensitive ? nullptr : m_fold,
                                            options.wholeWord ? m_wordBytes : nullptr);
}

MultiFileReplace::~MultiFileReplace() = default;

int MultiFileReplace::replaceIn(const Westring& path, int& replaced) {
    replaced = 0;
    // An empty pattern is not searched for; the file is not touched.
    if (m_pattern.empty()) return 0;
    // Through a symbolic link the file it names is rewritten; the link stays.
    const Estring target = VNEditor::SafeFileSave::target(FileNameCodec::toBytes(path));
    BlockCacheFile source;
    if (int error = source.open(FileNameCodec::toWide(target))) return error;
    // No occurrence means no temporary and no rename, so the file is left as it was.
    const int64_t first = m_search->forward(source, 0);
    if (first == ByteSearch::kInterrupted) return ECANCELED;
    if (first < 0) return 0;
    return rewrite(source, target, first, replaced);
}

int MultiFileReplace::rewrite(BlockCacheFile& source, const Estring& target, int64_t first,
                              int& replaced) {
    struct stat old;
    // Owner, group and mode come from the descriptor that was searched.
    if (fstat(source.descriptor(), &old) != 0) return errno;
    const int slash = target.findLast('/');
    // Removes leftovers of this file name from the target's directory: "dir/a.txt" gives "dir",
    // "/a.txt" gives "/", and a bare name gives ".".
    StaleTemporaries::remove(slash < 0 ? Estring(".") : target.left(slash > 0 ? slash : 1),
                             Estring(target.c_str() + slash + 1) + kTemporaryInfix);
    // Exclusive and private until it holds the whole new contents; the lock
    // tells the next replace that it is not a leftover.
    Estring temporary = target + kTemporaryInfix + "XXXXXX";
    // mkostemp fills the six X's in place in the buffer and creates the file exclusively with mode
    // 0600.
    const int fd = mkostemp(temporary.buffer(temporary.length()), O_CLOEXEC);
    if (fd < 0) return errno;
    StaleTemporaries::claim(fd);
    int error = 0;
    // A failed fchown counts only when the old ids differ from the effective ids.
    if (fchown(fd, old.st_uid, old.st_gid) != 0 &&
        (old.st_uid != geteuid() || old.st_gid != getegid()))
        error = errno;
    // Only the permission bits, setuid, setgid and sticky included, are copied.
    if (!error && fchmod(fd, old.st_mode & 07777) != 0) error = errno;
    if (!error) error = writeNew(source, fd, first, replaced);
    // The contents reach the disk before the rename puts them under the target's name.
    if (!error && fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    // The temporary is beside the target, so the rename stays within one directory.
    if (!error && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error) {
        unlink(temporary.c_str());
        replaced = 0;
    }
    return error;
}

int MultiFileReplace::writeNew(BlockCacheFile& source, int fd, int64_t first, int& replaced) {
    int64_t position = 0;
    int64_t found = first;
    // For pattern "ab" found at 3 and 8 in 12 bytes: copy [0,3), replacement, copy [5,8),
    // replacement, then [10,end). Resuming after each match means occurrences never overlap.
    while (found >= 0) {
        if (int error = copyBytes(source, fd, position, found)) return error;
        if (int error = FileDescriptor::writeAll(fd, m_replacement.c_str(), m_replacement.length()))
            return error;
        ++replaced;
        position = found + m_pattern.length();
        found = m_search->forward(source, position);
    }
    // ECANCELED makes rewrite discard the temporary.
    if (found == ByteSearch::kInterrupted) return ECANCELED;
    return copyBytes(source, fd, position, -1);
}

// Copies [from, to) of the source, or up to its end for to < 0.
int MultiFileReplace::copyBytes(BlockCacheFile& source, int fd, int64_t from, int64_t to) {
    char piece[kPieceSize];
    while (to < 0 || from < to) {
        const size_t wanted =
            to < 0 ? kPieceSize : size_t(std::min<int64_t>(kPieceSize, to - from));
        size_t got = 0;
        const int error = source.readAt(from, piece, wanted, &got);
        // End of file is expected only when copying to the end; earlier, it fails the rewrite with
        // EIO.
        if (error == StdFile::EndOfFile || (error == 0 && got == 0)) {
            if (to < 0) return 0;
            return EIO; // the file shrank under us
        }
        if (error) return error;
        if (int failed = FileDescriptor::writeAll(fd, piece, got)) return failed;
        from += static_cast<int64_t>(got);
    }
    return 0;
}
