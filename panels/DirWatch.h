#pragma once

#include "foundation/Westring.h"

// Tells whether a directory changed since the last question, through
// inotify. One directory at a time; following another moves the watch.
class DirWatch {
public:
    DirWatch();
    ~DirWatch();
    DirWatch(const DirWatch&) = delete;
    DirWatch& operator=(const DirWatch&) = delete;

    // Watches `path` from now on (nothing when empty) and returns whether
    // it changed since the last call for the same path.
    bool changed(const Westring& path);

private:
    bool drain();

    int m_fd = -1;
    int m_watch = -1;
    Westring m_path;
};
