#include "processes/TempList.h"

#include "foundation/Estring.h"
#include "foundation/FileNameCodec.h"
#include "foundation/StaleTemporaries.h"
#include "processes/ShellQuote.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

std::vector<Estring>& written() {
    static std::vector<Estring> paths;
    return paths;
}

} // namespace

void TempList::removeAll() {
    for (const Estring& path : written()) {
        StaleTemporaries::release(path);
        unlink(path.c_str());
    }
    written().clear();
}

void TempList::removeStale() {
    const Estring tmp = FileNameCodec::toBytes(directory());
    StaleTemporaries::sweep(tmp, "vnlst");
    StaleTemporaries::sweep(tmp, "vncd");
}

Westring TempList::directory() {
    for (const char* name : {"TMP", "TEMP"}) {
        const char* value = getenv(name);
        if (value && *value) return FileNameCodec::toWide(value);
    }
    return L"/tmp";
}

int TempList::write(const std::vector<Westring>& names, Westring& path) {
    Estring pattern = FileNameCodec::toBytes(directory()) + "/vnlstXXXXXX";
    const int fd = mkstemp(pattern.buffer(pattern.length()));
    if (fd < 0) return errno;
    Estring text;
    for (const Westring& name : names) {
        text += FileNameCodec::toBytes(ShellQuote::quote(ShellQuote::asArgument(name)));
        text += "\r\n";
    }
    int error = 0;
    for (int done = 0; done < text.length();) {
        const ssize_t written = ::write(fd, text.c_str() + done, text.length() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            error = errno ? errno : EIO;
            break;
        }
        done += static_cast<int>(written);
    }
    close(fd);
    if (error) {
        unlink(pattern.c_str());
        return error;
    }
    path = FileNameCodec::toWide(pattern);
    StaleTemporaries::hold(pattern); // until removeAll: a later start must not take it
    written().push_back(pattern);
    return 0;
}
