/*
 * Turns an opened CArchive into plain strings that tests compare with expected lists, and writes
 * or locates archive files for tests to open. pathOf and sizeOf format one store entry. members
 * and files walk the entry store by index, while level goes through findFirst/findNext as a panel
 * does.
 */
#include "tests/archives/ListingHelpers.h"

#include "foundation/Westring.h"
#include "panels/DirScanner.h"

#include <algorithm>

namespace test {

std::string utf8(const wchar_t* text) {
    return Westring(text).toUtf8().c_str();
}

namespace {

// Joins directory and name with "/" and marks directories with a trailing "/": directory "a/b" and
// name "c" give "a/b/c", and a top-level directory "docs" gives "docs/".
std::string pathOf(const ArchiveEntry& e) {
    std::string path = utf8(e.directory);
    if (!path.empty()) path += "/";
    path += utf8(e.name);
    if (e.isDirectory()) path += "/";
    return path;
}

std::string sizeOf(uint64_t size) {
    // An unknown size prints as "?", so expected lists need not know it.
    return size == kArchiveUnknownSize ? "?" : std::to_string(size);
}

} // namespace

std::vector<std::string> members(const CArchive& archive) {
    std::vector<std::string> out;
    const ArchiveEntryStore& store = archive.entries();
    for (int i = 0; i < store.count(); ++i)
        out.push_back(pathOf(*store.peek(i)) + " " + sizeOf(store.peek(i)->size));
    return out;
}

std::vector<std::string> files(const CArchive& archive) {
    std::vector<std::string> out;
    const ArchiveEntryStore& store = archive.entries();
    for (int i = 0; i < store.count(); ++i)
        if (!store.peek(i)->isDirectory())
            out.push_back(pathOf(*store.peek(i)) + " " + sizeOf(store.peek(i)->size));
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> level(CArchive& archive, const char* directory) {
    std::vector<std::string> out;
    entry* e = nullptr;
    int code = archive.findFirst(Westring::fromUtf8(directory), e);
    while (code == 0 && e) {
        out.push_back(utf8(e->name()) + (e->isDirectory() && !e->isParent() ? "/" : ""));
        // Each entry found is the caller's to delete, and e is cleared before findNext fills it
        // again.
        delete e;
        e = nullptr;
        code = archive.findNext(e);
    }
    // Sorting starts after the first entry, so the ".." that leads a level keeps its place.
    if (!out.empty()) std::sort(out.begin() + 1, out.end());
    return out;
}

int openBytes(CArchive& archive, const TempDir& dir, const std::string& name,
              const std::string& bytes) {
    std::string path = dir.write(name, bytes);
    return archive.open(Westring::fromUtf8(path.c_str()));
}

std::string fixture(const char* name) {
    return std::string(VARNEL_FIXTURES) + "/archives/" + name;
}

} // namespace test
