#pragma once

#include "foundation/Westring.h"

#include <cstdint>

// What the directory information panel shows about the file system that
// holds a directory, and about the machine's memory.
struct FileSystemFacts {
    uint64_t blockSize = 0;
    uint64_t totalBytes = 0;
    uint64_t freeBytes = 0;
    Westring label; // empty when the device has none
    Westring mountPoint;
    Westring typeName;   // empty when unknown
    uint64_t serial = 0; // the file-system id; 0 when there is none

    // Fills `facts` for the file system of `path`; returns 0 or errno.
    static int query(const Westring& path, FileSystemFacts& facts);
    // The label of a device, from the links in /dev/disk/by-label.
    static Westring labelOf(const Westring& device);
};

struct MachineMemory {
    uint64_t total = 0;     // physical pages times the page size
    uint64_t available = 0; // available physical pages times the page size

    static MachineMemory query();
};
