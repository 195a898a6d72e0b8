#include "app/ExitDirectoryFile.h"

#include "foundation/FileNameCodec.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

Estring ExitDirectoryFile::contents(const Westring& directory) {
    Estring bytes = fileNameToBytes(directory);
    Estring text("cd -- '");
    for (int i = 0; i < bytes.length(); ++i) {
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
    const char* data = text.c_str();
    size_t left = static_cast<size_t>(text.length());
    int error = 0;
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}
