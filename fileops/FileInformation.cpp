/*
 * Builds and shows the File Information window for the panel's current entry. rowsFor runs lstat
 * on the entry and turns each field into a label and a text row; show draws those rows in a window
 * and waits for a key. An entry inside an archive, or a panel with no current entry, shows
 * nothing.
 */
#include "fileops/FileInformation.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/Win.h"
#include "fileops/AttributeCommand.h"
#include "foundation/FileNameCodec.h"
#include "foundation/PathName.h"
#include "panels/SizeFormat.h"
#include "panels/TPanel.h"
#include "shell/LocaleFormats.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Labels are padded to this width so that the colons line up; the longest label, "Modified Time",
// has 13 characters.
constexpr int kLabelWidth = 14;

Westring latin1(const char* text) {
    return Westring::fromLatin1(text);
}

Westring idText(const Westring& name, unsigned id) {
    char number[24];
    // Appends the number in parentheses: a name "staff" with id 20 gives "staff(20)".
    std::snprintf(number, sizeof number, "(%u)", id);
    return name + latin1(number);
}

} // namespace

Westring FileInformation::timeText(long seconds) {
    const time_t when = seconds;
    struct tm local = {};
    localtime_r(&when, &local);
    char time[16];
    // The leading space separates the time from the locale-formatted date, as in " 09:05:03".
    std::snprintf(time, sizeof time, " %02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return localeFormats().formatDate(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900) +
           latin1(time);
}

Westring FileInformation::typeText(unsigned mode) {
    switch (mode & S_IFMT) {
    case S_IFIFO:
        return latin1("Named Pipe (FIFO)");
    case S_IFCHR:
        return latin1("Character device");
    case S_IFDIR:
        return latin1("Directory");
    case S_IFBLK:
        return latin1("Block device");
    case S_IFREG:
        return latin1("Regular file");
    case S_IFLNK:
        return latin1("Symbolic Link");
    case S_IFSOCK:
        return latin1("Socket");
    default:
        return latin1("Unknown");
    }
}

Westring FileInformation::modeText(unsigned mode) {
    char text[32];
    const char* letters = "rwxrwxrwx";
    char bits[10];
    for (int i = 0; i < 9; ++i)
        bits[i] = (mode & (0400u >> i)) ? letters[i] : '-';
    bits[9] = 0;
    // Shows the low 12 bits in octal, so the setuid, setgid and sticky bits appear only in the
    // number, as in "4755 rwxr-xr-x".
    std::snprintf(text, sizeof text, "%04o %s", mode & 07777, bits);
    return latin1(text);
}

Westring FileInformation::targetText(const Westring& path) {
    const Estring bytes = fileNameToBytes(path);
    char target[PATH_MAX];
    // One byte is kept back for the terminator, which readlink does not write.
    const ssize_t length = readlink(bytes.c_str(), target, sizeof target - 1);
    if (length < 0) return Westring::fromUtf8(std::strerror(errno));
    target[length] = 0;
    Westring text = FileNameCodec::toWide(target);
    struct stat status;
    // stat follows the link, so a failure, such as a target that does not exist, is appended after
    // the target text.
    if (stat(bytes.c_str(), &status) != 0)
        text += Westring(L" - ") + Westring::fromUtf8(std::strerror(errno));
    return text;
}

FileInformation::Rows FileInformation::rowsFor(const Westring& path) {
    struct stat status;
    // lstat describes a link itself rather than its target. If lstat fails, the result is a single
    // Error row.
    if (lstat(fileNameToBytes(path).c_str(), &status) != 0)
        return {{latin1("Error"), Westring::fromUtf8(std::strerror(errno))}};
    Rows rows;
    rows.emplace_back(latin1("Size"), SizeFormat::grouped(uint64_t(status.st_size),
                                                          localeFormats().thousandsSeparator()));
    rows.emplace_back(latin1("Access Time"), timeText(status.st_atime));
    rows.emplace_back(latin1("Modified Time"), timeText(status.st_mtime));
    rows.emplace_back(latin1("Changed Time"), timeText(status.st_ctime));
    rows.emplace_back(latin1("Mode"), modeText(status.st_mode));
    rows.emplace_back(latin1("Type"), typeText(status.st_mode));
    if (S_ISLNK(status.st_mode)) rows.emplace_back(latin1("Target"), targetText(path));
    rows.emplace_back(latin1("Owner"),
                      idText(AttributeCommand::userName(status.st_uid), status.st_uid));
    rows.emplace_back(latin1("Group"),
                      idText(AttributeCommand::groupName(status.st_gid), status.st_gid));
    return rows;
}

void FileInformation::show(TPanel& panel) {
    const entry* e = panel.current();
    if (panel.inArchive() || !e) return;
    const Westring path = PathName::withTrailingSeparator(panel.path) + e->name();
    const Rows rows = rowsFor(path);
    CConsole& console = *CConsole::current();
    // The window is at most 64 columns wide, narrower on small consoles, and 4 rows taller than
    // the list of rows.
    const int width = std::min(console.columns(), 64);
    Win window(-1, -2, width, int(rows.size()) + 4, colours[ccMessages], colours[ccMessages]);
    window.writeCentred(-1, Westring(L" File Information "));
    const int room = window.insideWidth() - 2;
    for (size_t i = 0; i < rows.size(); ++i) {
        Westring line = rows[i].first;
        while (line.length() < kLabelWidth)
            line += L' ';
        line += Westring(L": ") + rows[i].second;
        // Each line is cut to the inside width less 2, so a long target or error message is
        // clipped rather than wrapped.
        window.writeText(1, int(i) + 1, line.left(room));
    }
    // Waits for a key; which key is pressed does not matter.
    getKey(nullptr, -1);
}
