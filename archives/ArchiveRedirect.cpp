#include "archives/ArchiveRedirect.h"

#include "foundation/FileNameCodec.h"
#include "foundation/StaleTemporaries.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

bool ArchiveRedirect::writesArchive(const Westring& templateText) {
    wchar_t quote = 0;
    bool redirected = false;
    for (int i = 0; i < templateText.length(); ++i) {
        wchar_t c = templateText[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == L'\'' || c == L'"') {
            quote = c;
            redirected = false;
        } else if (c == L'>') {
            redirected = true;
        } else if (c == L'%' && templateText[i + 1] == L'a') {
            if (redirected) return true;
            ++i;
        } else if (c != L' ' && c != L'\t') {
            redirected = false;
        }
    }
    return false;
}

namespace {

// The permissions the archive has, or those a new file gets.
mode_t modeFor(const std::string& archive) {
    struct stat status {};
    if (stat(archive.c_str(), &status) == 0) return status.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

int ArchiveRedirect::run(const Westring& archive,
                         const std::function<int(const Westring&)>& execute) {
    const std::string path = FileNameCodec::toBytes(archive).c_str();
    const size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string prefix = "." + path.substr(slash + 1) + ".vn";
    // What a killed run left beside this archive goes first.
    StaleTemporaries::remove(Estring(directory.c_str()), Estring(prefix.c_str()));
    std::string temporary = (slash == std::string::npos ? "" : directory) + prefix + "XXXXXX";
    int fd = mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0) return -1;
    StaleTemporaries::claim(fd);
    int result = -1;
    if (fchmod(fd, modeFor(path)) == 0) result = execute(FileNameCodec::toWide(temporary.c_str()));
    // The archive is replaced only by a whole new one that is on the disk.
    if (result == 0 && (fsync(fd) != 0 || rename(temporary.c_str(), path.c_str()) != 0))
        result = -1;
    if (result != 0) unlink(temporary.c_str());
    close(fd);
    return result;
}
