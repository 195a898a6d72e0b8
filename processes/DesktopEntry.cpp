/*
 * Writes desktop launcher files for a file path. text builds the entry, with Exec naming the file
 * directly when it has an execute bit and through xdg-open otherwise. execArgument applies the
 * Exec quoting, then escapeValue, then doubles "%". write creates the directory if needed, writes
 * a temporary file beside the target and renames it over the target.
 */
#include "processes/DesktopEntry.h"

#include "foundation/FileDescriptor.h"
#include "foundation/FileNameCodec.h"
#include "foundation/PathName.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Blanks, control characters and shell-special characters force a path into double quotes.
bool isReserved(wchar_t c) {
    return c <= L' ' || c == 0x7F || wcschr(L"\"'\\><~|&;$*?#()`[]{}!=", c);
}

// The process's umask; reading it means setting it, briefly. Only the
// application thread creates files.
mode_t currentUmask() {
    // Sets 022 only to read the old mask, then puts the old mask back at once.
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

} // namespace

Westring DesktopEntry::escapeValue(const Westring& value) {
    Westring out;
    for (int i = 0; i < value.length(); ++i) {
        switch (value[i]) {
        case L'\\':
            out += L"\\\\";
            break;
        case L'\n':
            out += L"\\n";
            break;
        case L'\r':
            out += L"\\r";
            break;
        case L'\t':
            out += L"\\t";
            break;
        default:
            out += value[i];
        }
    }
    return out;
}

// Two escaping levels apply in turn. For example, "/x$y" becomes "/x\$y" inside quotes, and
// escapeValue then doubles that backslash. A "%" becomes "%%". An empty path becomes a pair of
// quotes.
Westring DesktopEntry::execArgument(const Westring& path) {
    bool reserved = path.empty();
    for (int i = 0; i < path.length() && !reserved; ++i)
        reserved = isReserved(path[i]);
    Westring quoted;
    if (reserved) quoted += L'"';
    for (int i = 0; i < path.length(); ++i) {
        if (reserved && wcschr(L"\"`$\\", path[i])) quoted += L'\\';
        quoted += path[i];
    }
    if (reserved) quoted += L'"';
    Westring out;
    const Westring escaped = escapeValue(quoted);
    for (int i = 0; i < escaped.length(); ++i) {
        if (escaped[i] == L'%') out += L'%';
        out += escaped[i];
    }
    return out;
}

Estring DesktopEntry::text(const Westring& title, const Westring& filePath, bool executable,
                           bool terminal) {
    const Westring exec =
        executable ? execArgument(filePath) : Westring(L"xdg-open ") + execArgument(filePath);
    Westring text = L"#!/usr/bin/env xdg-open\n\n";
    text += L"[Desktop Entry]\n";
    text += L"Version=1.0\n";
    text += L"Encoding=UTF-8\n";
    text += L"Name=" + escapeValue(title) + L"\n";
    text += L"Exec=" + exec + L"\n";
    text += Westring(L"Terminal=") + (terminal ? L"true" : L"false") + L"\n";
    text += L"Type=Application\n";
    return FileNameCodec::toBytes(text);
}

Westring DesktopEntry::fileName(const Westring& title) {
    Westring name = title;
    for (int i = 0; i < name.length(); ++i)
        if (name[i] == L'/' || name[i] == L'\n') name[i] = L'_';
    // An empty title gives "_.desktop" and ".." gives "_...desktop", never a dot name.
    if (name.empty() || name == L"." || name == L"..") name = L"_" + name;
    return name + L".desktop";
}

bool DesktopEntry::runsItself(const Westring& path) {
    struct stat st {};
    // stat follows links. Any execute bit counts, for user, group or other.
    return ::stat(FileNameCodec::toBytes(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode) &&
           (st.st_mode & 0111) != 0;
}

int DesktopEntry::write(const Westring& desktopDirectory, const Westring& title,
                        const Westring& filePath, bool terminal) {
    const Estring directory = FileNameCodec::toBytes(desktopDirectory);
    // An existing directory is fine. Any other mkdir error is returned as the errno.
    if (mkdir(directory.c_str(), 0755) != 0 && errno != EEXIST) return errno;
    const Estring target =
        FileNameCodec::toBytes(PathName::withTrailingSeparator(desktopDirectory) + fileName(title));
    // Written beside the old launcher and renamed over it, so a failed write
    // never leaves a broken one and a link in its place is replaced, not
    // followed.
    Estring temporary = directory + "/.vnXXXXXX";
    const int fd = mkstemp(temporary.buffer(temporary.length()));
    if (fd < 0) return errno;
    const Estring contents = text(title, filePath, runsItself(filePath), terminal);
    int error = FileDescriptor::writeAll(fd, contents.c_str(), size_t(contents.length()));
    // mkstemp creates the file 0600. The launcher gets 0775 limited by the umask, so it can be
    // run.
    if (!error && fchmod(fd, 0775 & ~currentUmask()) != 0) error = errno;
    if (close(fd) != 0 && !error) error = errno;
    if (!error && rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    // On any failure the temporary file is removed and the old launcher stays. 0 means success.
    if (error) unlink(temporary.c_str());
    return error;
}
