#pragma once

#include "foundation/TObjectStore.h"
#include "panels/MountTableWatch.h"
#include "panels/TMountPoint.h"

#include <string>
#include <vector>

// The mounted file systems in the order of the mount table.
class CMountPointList : public TObjectStore<TMountPoint> {
public:
    static constexpr const char* kDefaultTable = "/etc/mtab";

    // Reads the table; without `all`, tmpfs mounts and mounts whose file
    // system reports no blocks are left out. False when the file cannot be
    // opened.
    bool read(bool all, const char* table = kDefaultTable);
    // True when the table has changed since it was read.
    bool changed();

    // The mount point that is the longest prefix of `path` ending at a "/" or
    // at the end of path; null when none qualifies. Of two mounts on the same
    // path the later one wins: it hides the earlier (the root file system
    // listed as "rootfs" before the real one, a disk mounted over a
    // directory that is itself a mount).
    const TMountPoint* longestMount(const Westring& path) const;

    // A pseudo file system (proc, sysfs, cgroup...): its statistics report
    // no blocks at all. The statistics are asked apart from the caller,
    // which waits at most statusWaitMs for them.
    static bool isPseudo(const Westring& mountPoint);
    static int statusWaitMs;
    // The mount points of pseudo file systems in the kernel's table, as
    // system paths.
    static std::vector<std::string> pseudoMountPoints();

    // The blanks of mount paths are written as octal escapes ("\040").
    static Westring decodeField(const char* field);

private:
    bool wanted(const TMountPoint& mount) const;
    void addLine(char* line, bool all);

    MountTableWatch m_watch;
};
