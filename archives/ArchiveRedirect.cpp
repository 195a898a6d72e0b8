/*
 * Decides whether a template writes the archive through a shell redirection. If it does, the
 * command runs against a new temporary beside the archive. writesArchive scans the template once.
 * run creates the temporary, gives it the archive's permissions and calls the executor. It then
 * syncs the temporary and renames it over the archive on success, or unlinks it on any failure.
 */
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
            // A quote after ">" makes the quoted word the redirect target, so a later %a is not
            // taken as the redirected file.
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
    // The umask can only be read by setting it, so it is set to 0 and restored at once. A mask of
    // 022 gives 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

int ArchiveRedirect::run(const Westring& archive,
                         const std::function<int(const Westring&)>& execute) {
    const Estring path = FileNameCodec::toBytes(archive);
    Estring temporary;
    int fd = -1;
    if (StaleTemporaries::createBeside(path, temporary, [&](const Estring& name) {
            fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
            return fd < 0 ? errno : 0;
        }) != 0)
        return -1;
    StaleTemporaries::claim(fd);
    int result = -1;
    // A temporary whose permissions cannot be set is never handed to the command, and result stays
    // -1.
    if (fchmod(fd, modeFor(path.c_str())) == 0) result = execute(FileNameCodec::toWide(temporary));
    // The archive is replaced only by a whole new one that is on the disk.
    if (result == 0 && (fsync(fd) != 0 || rename(temporary.c_str(), path.c_str()) != 0))
        result = -1;
    if (result != 0) unlink(temporary.c_str());
    close(fd);
    return result;
}
