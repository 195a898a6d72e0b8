/*
 * Gathers, through POSIX calls, what the information panel shows about a path's file system and
 * about the machine's memory. query takes sizes and the file-system id from statvfs. It then finds
 * the longest mount containing the path for its directory, type and device. labelOf matches that
 * device against the label links by resolving both to real paths.
 */
#include "panels/FileSystemFacts.h"

#include "foundation/FileNameCodec.h"
#include "panels/CMountPointList.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr const char* kLabelDirectory = "/dev/disk/by-label";

// Labels are written there with blanks and other characters as "\x20".
Westring unescapeLabel(const char* name) {
    std::string out;
    for (const char* p = name; *p; ++p) {
        // Only a backslash, 'x' and two hex digits form an escape; anything else is copied as is.
        // p += 3 plus the loop increment skips all four characters.
        if (p[0] == '\\' && p[1] == 'x' && std::isxdigit((unsigned char)p[2]) &&
            std::isxdigit((unsigned char)p[3])) {
            out += char(std::strtol(std::string(p + 2, 2).c_str(), nullptr, 16));
            p += 3;
            continue;
        }
        out += *p;
    }
    return FileNameCodec::toWide(out.c_str());
}

} // namespace

Westring FileSystemFacts::labelOf(const Westring& device) {
    char target[PATH_MAX];
    // Resolving the device lets a device named through a symlink match a label link that resolves
    // to the same node.
    if (device.empty() || !realpath(fileNameToBytes(device).c_str(), target)) return Westring();
    DIR* dir = opendir(kLabelDirectory);
    if (!dir) return Westring();
    Westring label;
    while (dirent* item = readdir(dir)) {
        if (item->d_name[0] == '.') continue;
        char resolved[PATH_MAX];
        const std::string link = std::string(kLabelDirectory) + "/" + item->d_name;
        if (realpath(link.c_str(), resolved) && std::strcmp(resolved, target) == 0) {
            label = unescapeLabel(item->d_name);
            break;
        }
    }
    closedir(dir);
    return label;
}

int FileSystemFacts::query(const Westring& path, FileSystemFacts& facts) {
    struct statvfs status;
    if (statvfs(fileNameToBytes(path).c_str(), &status) != 0) return errno;
    // f_frsize is the unit of the block counts, with f_bsize used only when it is zero. For
    // example, 1000 available blocks of 4096 bytes give 4096000 free bytes.
    const uint64_t unit = status.f_frsize ? status.f_frsize : status.f_bsize;
    facts.blockSize = status.f_bsize;
    facts.totalBytes = uint64_t(status.f_blocks) * unit;
    facts.freeBytes = uint64_t(status.f_bavail) * unit;
    facts.serial = status.f_fsid;
    CMountPointList mounts;
    // When the mount list cannot be read or no mount matches, mount point, type and label stay
    // empty, but the call still returns 0.
    const TMountPoint* mount = mounts.read(true) ? mounts.longestMount(path) : nullptr;
    if (mount) {
        facts.mountPoint = mount->mountPoint;
        facts.typeName = mount->type;
        facts.label = labelOf(mount->device);
    }
    return 0;
}

MachineMemory MachineMemory::query() {
    MachineMemory memory;
    const long page = sysconf(_SC_PAGESIZE);
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long available = sysconf(_SC_AVPHYS_PAGES);
    if (page > 0 && pages > 0) memory.total = uint64_t(pages) * uint64_t(page);
    if (page > 0 && available > 0) memory.available = uint64_t(available) * uint64_t(page);
    return memory;
}
