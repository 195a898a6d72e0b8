/*
 * Writes shell-quoted name lists to new files in the temporary directory. Each path is recorded in
 * a process-wide list and held against sweeping, so removeAll deletes it at exit and removeStale
 * at a later start leaves it alone.
 */
#include "processes/TempList.h"

#include "foundation/Estring.h"
#include "foundation/FileDescriptor.h"
#include "foundation/FileNameCodec.h"
#include "foundation/StaleTemporaries.h"
#include "processes/ShellQuote.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

std::vector<Estring>& written() {
    // The list is a function-local static, built on first use.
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
        // An empty TMP is skipped as if it were unset.
        if (value && *value) return FileNameCodec::toWide(value);
    }
    return L"/tmp";
}

int TempList::write(const std::vector<Westring>& names, Westring& path) {
    Estring pattern = FileNameCodec::toBytes(directory()) + "/vnlstXXXXXX";
    // mkstemp replaces the six X characters in place and creates the file exclusively, so pattern
    // then names the new file.
    const int fd = mkstemp(pattern.buffer(pattern.length()));
    if (fd < 0) return errno;
    Estring text;
    for (const Westring& name : names) {
        text += FileNameCodec::toBytes(ShellQuote::quote(ShellQuote::asArgument(name)));
        text += "\r\n";
    }
    const int error =
        FileDescriptor::writeAll(fd, text.c_str(), static_cast<size_t>(text.length()));
    close(fd);
    // After a failed write the partial file is removed and path is left unchanged.
    if (error) {
        unlink(pattern.c_str());
        return error;
    }
    path = FileNameCodec::toWide(pattern);
    StaleTemporaries::hold(pattern); // until removeAll: a later start must not take it
    written().push_back(pattern);
    return 0;
}
