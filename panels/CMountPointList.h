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

    // What the statistics of a mount point say: a pseudo file system (proc,
    // sysfs, cgroup...) reports no blocks at all. They are asked apart from
    // the caller, which waits at most statusWaitMs for them.
    enum Kind { kReal, kPseudo, kNoAnswer };
    static Kind kindOf(const Westring& mountPoint);
    static int statusWaitMs;
    // The mount points a tree scan does not enter, as system paths: pseudo
    // file systems and those that do not answer.
    static std::vector<std::string> mountPointsNotEntered();

    // The blanks of mount paths are written as octal escapes ("\040").
    static Westring decodeField(const char* field);

private:
    bool wanted(const TMountPoint& mount) const;
    void addLine(char* line, bool all);

    MountTableWatch m_watch;
};
