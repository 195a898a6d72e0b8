#pragma once

#include <string>

// Tells when the mount table has changed since it was read. The kernel's
// mount table files (/proc/self/mounts, and /etc/mtab, which links to it)
// never change their modification time; instead a poll for POLLPRI on an
// open descriptor reports every mount and unmount since it was opened. Any
// other table file (a test fixture, an old-style /etc/mtab) is compared by
// contents.
class MountTableWatch {
public:
    MountTableWatch() = default;
    ~MountTableWatch();
    MountTableWatch(const MountTableWatch&) = delete;
    MountTableWatch& operator=(const MountTableWatch&) = delete;

    // Reads the whole table into `contents` and watches it from this moment
    // on. False when it cannot be opened.
    bool start(const char* path, std::string& contents);
    // True once the table changed after start(); stays true until the next
    // start().
    bool changed();

private:
    void closeDescriptor();

    int m_fd = -1; // kept open only for a pollable table
    std::string m_path;
    std::string m_contents; // what a non-pollable table held
    bool m_changed = false;
};
