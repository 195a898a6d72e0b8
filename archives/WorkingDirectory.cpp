/*
 * Saves a descriptor of the current directory before chdir and returns to it with fchdir in the
 * destructor; a failed chdir only records errno.
 */
#include "archives/WorkingDirectory.h"

#include "foundation/FileNameCodec.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

WorkingDirectory::WorkingDirectory(const Westring& path) {
    m_previous = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (chdir(FileNameCodec::toBytes(path).c_str()) != 0) m_error = errno;
}

WorkingDirectory::~WorkingDirectory() {
    if (m_previous < 0) return;
    if (fchdir(m_previous) != 0) {
        // The old directory is gone: stay where we are.
    }
    close(m_previous);
}
