#pragma once

#include "foundation/Westring.h"

// Makes a directory the working directory for a scope (archivers run where
// they are to read or write) and returns to the previous one.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const Westring& path);
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;
    // 0, or the errno of entering the directory.
    int error() const { return m_error; }

private:
    int m_previous = -1;
    int m_error = 0;
};
