/*
 * Keeps one panel's stack of opened archives and serves the panel's directory reads from the
 * innermost one. validate runs before a read: it pops levels the panel path has left, and levels
 * whose archive can no longer be read, moving the panel out to the holding directory. open and
 * next then list the directory through the innermost archive's findFirst and findNext. Popping a
 * level closes its member copy through ArchiveMemberCopy and removes the temporary directories
 * adopted for commands.
 */
#include "archives/ArchiveLevels.h"

#include "archives/ArchiveMemberCopy.h"
#include "archives/ArchiveTemp.h"
#include "foundation/FileNameCodec.h"
#include "foundation/PathName.h"
#include "panels/DirScanner.h"
#include "panels/TPanel.h"

#include <cerrno>
#include <cwctype>
#include <sys/stat.h>

ArchiveLevels::~ArchiveLevels() {
    // Levels are popped innermost first, so an inner copy is closed before the archive that holds
    // it.
    while (!m_levels.empty())
        pop();
}

void ArchiveLevels::push(std::unique_ptr<CArchive> archive) {
    Westring shownAt = archive->path();
    push(std::move(archive), shownAt);
}

void ArchiveLevels::push(std::unique_ptr<CArchive> archive, const Westring& shownAt) {
    Level level;
    level.archive = std::move(archive);
    level.shownAt = shownAt;
    m_levels.push_back(std::move(level));
}

void ArchiveLevels::pop() {
    Level& level = m_levels.back();
    // The member copy is closed while the level's archive still exists.
    ArchiveMemberCopy::close(m_panel, *level.archive, level.copy);
    for (const Westring& directory : level.copies)
        ArchiveTemp::remove(directory);
    m_levels.pop_back();
}

bool ArchiveLevels::isAtOrBelow(const Westring& path, const Westring& root) {
    int length = root.length();
    if (path.length() < length) return false;
    for (int i = 0; i < length; ++i)
        if (std::towupper(wint_t(path[i])) != std::towupper(wint_t(root[i]))) return false;
    // Only a full component matches. With root "/a.zip", "/a.zip/docs" is below it but "/a.zipx"
    // is not. When the lengths are equal, the character read is the terminator.
    return path[length] == 0 || path[length] == L'/';
}

bool ArchiveLevels::refresh(Level& level) {
    CArchive& archive = *level.archive;
    struct stat status {};
    if (stat(FileNameCodec::toBytes(archive.path()).c_str(), &status) != 0) return false;
    // The archive counts as unchanged when its modification time, to the nanosecond, and its size
    // both match the values recorded at reading.
    bool same = CArchive::nanoseconds(status.st_mtim) == archive.fileTime() &&
                int64_t(status.st_size) == archive.fileSize();
    // An unchanged file not marked by markChanged is kept without being read again.
    if (same && !level.changed) return true;
    level.changed = false;
    return archive.reopen() == 0;
}

bool ArchiveLevels::validate(const Westring& panelPath) {
    while (!m_levels.empty()) {
        Level& level = m_levels.back();
        bool inside = isAtOrBelow(panelPath, level.shownAt);
        // The loop stops at the first level, from the innermost outwards, that still contains the
        // path and reads well.
        if (inside && refresh(level)) break;
        if (inside) {
            // The archive is gone or no longer readable: the panel leaves
            // it for the directory that held it (panelPath is the panel's
            // own path, so it follows).
            Westring holder = PathName::directoryPart(level.shownAt);
            m_panel.path = holder;
        }
        // Levels that the path has left, for instance by ".." past their root, are popped as well.
        pop();
    }
    return !m_levels.empty();
}

Westring ArchiveLevels::insidePath(const Westring& panelPath) const {
    const Westring& root = m_levels.back().shownAt;
    // Strips the root and the "/" after it: root "/home/u/a.zip" with path "/home/u/a.zip/docs"
    // gives "docs". A path equal to the root gives "".
    return panelPath.length() > root.length() ? panelPath.substr(root.length() + 1) : Westring();
}

Westring ArchiveLevels::archiverBase(const Westring& panelPath) const {
    Westring inside = insidePath(panelPath);
    Westring base = inside.empty() ? Westring() : inside + L"/";
    // Example: inside "docs" with members stored as "./docs/..." gives "./docs/".
    if (m_levels.back().archive->dotPrefixedAt(inside)) base = Westring(L"./") + base;
    return base;
}

Westring ArchiveLevels::hostDirectory() const {
    // The front level is the outermost, so this is the real directory of the first archive
    // entered.
    return m_levels.empty() ? Westring()
                            : PathName::directoryPart(m_levels.front().archive->path());
}

int ArchiveLevels::open(const Westring& panelPath, entry*& found) {
    // With no level, open reports ENOENT and next reports kScanEnd.
    if (m_levels.empty()) return ENOENT;
    return innermost().findFirst(insidePath(panelPath), found);
}

int ArchiveLevels::next(entry*& found) {
    if (m_levels.empty()) return kScanEnd;
    return innermost().findNext(found);
}

// The uncompressed total is known only when every member's size is (a
// gzip stream's, for one, is not).
PanelArchiveSummary ArchiveLevels::summary() const {
    PanelArchiveSummary summary;
    if (m_levels.empty()) return summary;
    const CArchive& archive = *m_levels.back().archive;
    summary.file = m_levels.back().shownAt;
    summary.type = archiveTypeName(archive.type());
    summary.uncompressedKnown = true;
    const ArchiveEntryStore& store = archive.entries();
    for (int32_t i = 0; i < store.count(); ++i) {
        const ArchiveEntry* e = store.peek(i);
        if (e->size == kArchiveUnknownSize)
            summary.uncompressedKnown = false;
        else
            summary.uncompressed += e->size;
        // Unknown compressed sizes are left out of the total without marking it unknown.
        if (e->compressedSize != kArchiveUnknownSize) summary.compressed += e->compressedSize;
    }
    return summary;
}

Westring ArchiveLevels::rootPath() const {
    return m_levels.empty() ? Westring() : m_levels.back().shownAt;
}
