/*
 * Walks an entry and everything below it with lstat, adding the sizes of regular files. Links,
 * special files and entries that cannot be read add nothing.
 */
#include "fileops/SizeCounter.h"

#include "fileops/DirectoryNames.h"
#include "fileops/OperationState.h"
#include "foundation/FileNameCodec.h"

#include <string>
#include <sys/stat.h>

namespace {

bool addBytes(const std::string& path, uint64_t& total) {
    struct stat status;
    // lstat does not follow links, so a link to a directory adds nothing rather than its target's
    // tree.
    if (lstat(path.c_str(), &status) != 0) return true;
    if (S_ISREG(status.st_mode)) {
        total += static_cast<uint64_t>(status.st_size);
        return true;
    }
    if (!S_ISDIR(status.st_mode)) return true;
    DirectoryNames names;
    if (names.read(path) != 0) return true;
    for (const DirectoryNames::Item& item : names.items()) {
        // A cancel seen deep in the tree returns false up through every level without reading
        // further.
        if (!addBytes(path + "/" + item.name, total)) return false;
    }
    // Esc is polled once per directory, after all its entries have been added.
    return !OperationState::shouldStop();
}

} // namespace

bool SizeCounter::add(const Westring& path, uint64_t& total) {
    return addBytes(fileNameToBytes(path).c_str(), total);
}
