/*
 * Builds the POSIX shell "cd" line for a directory and writes it to the exit file named with -x.
 */
#include "app/ExitDirectoryFile.h"

#include "foundation/FileDescriptor.h"
#include "foundation/FileNameCodec.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

Estring ExitDirectoryFile::contents(const Westring& directory) {
    Estring bytes = fileNameToBytes(directory);
    Estring text("cd -- '");
    for (int i = 0; i < bytes.length(); ++i) {
        // "/tmp/it's" becomes cd -- '/tmp/it'\''s' # followed by CR LF.
        if (bytes[i] == '\'')
            text += "'\\''";
        else
            text += bytes[i];
    }
    text += "' #\r\n";
    return text;
}

int ExitDirectoryFile::write(const Westring& file, const Westring& directory) {
    Estring name = fileNameToBytes(file);
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    Estring text = contents(directory);
    int error = FileDescriptor::writeAll(fd, text.c_str(), static_cast<size_t>(text.length()));
    // The descriptor is closed even after a failed write, and a close error is reported only when
    // the write succeeded.
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}
