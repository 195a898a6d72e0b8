/*
 * Parses a mount table into TMountPoint records. Each record comes from one line with at least
 * three blank-separated fields, and octal escapes in device and mount point are decoded. Without
 * `all`, entries are filtered by type and by a statvfs call made through DetachedCall. That keeps
 * a hung mount from holding the caller longer than statusWaitMs. The MountTableWatch member
 * supplies the contents on read and later reports whether the table changed.
 */
#include "panels/CMountPointList.h"

#include "foundation/FileNameCodec.h"
#include "panels/DetachedCall.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <sys/statvfs.h>

namespace {

bool isOctal(char c) {
    return c >= '0' && c <= '7';
}

} // namespace

// "\040" becomes a blank: "/mnt/my\040disk" reads as "/mnt/my disk". A backslash not followed by
// three octal digits is kept as it is.
Westring CMountPointList::decodeField(const char* field) {
    std::string bytes;
    for (const char* p = field; *p; ++p) {
        if (p[0] == '\\' && isOctal(p[1]) && isOctal(p[2]) && isOctal(p[3])) {
            bytes += char((p[1] - '0') * 64 + (p[2] - '0') * 8 + (p[3] - '0'));
            // Together with the loop's ++p this steps over all four characters of the escape.
            p += 3;
        } else {
            bytes += *p;
        }
    }
    return FileNameCodec::toWide(bytes.c_str());
}

int CMountPointList::statusWaitMs = 200;

// kPseudo only when statvfs succeeds and reports zero blocks; a failing statvfs counts as kReal.
// kNoAnswer is the value handed over for a call that has not finished by the deadline. The lambda
// captures its own copy of the path.
CMountPointList::Kind CMountPointList::kindOf(const Westring& mountPoint) {
    std::string path = FileNameCodec::toBytes(mountPoint).c_str();
    return Kind(DetachedCall::runOnce(
        "statvfs:" + path,
        [path] {
            struct statvfs fs;
            return int(statvfs(path.c_str(), &fs) == 0 && fs.f_blocks == 0 ? kPseudo : kReal);
        },
        DetachedCall::after(statusWaitMs), int(kNoAnswer)));
}

// Read with `all`, so nothing is filtered first. Pseudo mounts and those that do not answer are
// kept; an unreadable table gives an empty vector.
std::vector<std::string> CMountPointList::mountPointsNotEntered() {
    std::vector<std::string> points;
    CMountPointList list;
    if (!list.read(true)) return points;
    for (int i = 0; i < int(list.count()); ++i)
        if (kindOf(list.peek(i)->mountPoint) != kReal)
            points.push_back(FileNameCodec::toBytes(list.peek(i)->mountPoint).c_str());
    return points;
}

// A mount whose server does not answer in time is listed: the user may
// still go there (the read can be stopped with Break).
bool CMountPointList::wanted(const TMountPoint& mount) const {
    return mount.type != L"tmpfs" && kindOf(mount.mountPoint) != kPseudo;
}

// strtok_r writes NULs into the line and splits it on blanks. A line with fewer than three fields
// is ignored, and fields after the type are never looked at. The new record is either owned by the
// store or deleted here.
void CMountPointList::addLine(char* line, bool all) {
    char* save = nullptr;
    char* device = strtok_r(line, " \t\r\n", &save);
    char* mountPoint = device ? strtok_r(nullptr, " \t\r\n", &save) : nullptr;
    char* type = mountPoint ? strtok_r(nullptr, " \t\r\n", &save) : nullptr;
    if (!type) return;
    auto* mount =
        new TMountPoint{decodeField(device), decodeField(mountPoint), Westring::fromUtf8(type)};
    if (all || wanted(*mount))
        append(mount);
    else
        delete mount;
}

// Cleared first, so a failed read leaves an empty list. A last line without a newline is handled
// through npos. Lines longer than 1023 bytes are cut and the cut part is still parsed.
bool CMountPointList::read(bool all, const char* table) {
    clear();
    std::string contents;
    if (!m_watch.start(table, contents)) return false;
    constexpr size_t kLineLimit = 1023; // the rest of an over-long line is ignored
    size_t start = 0;
    while (start < contents.size()) {
        size_t end = contents.find('\n', start);
        if (end == std::string::npos) end = contents.size();
        std::string line = contents.substr(start, std::min(end - start, kLineLimit));
        // The line is a writable copy, as strtok_r needs. An empty line yields no token and is
        // skipped.
        addLine(&line[0], all);
        start = end + 1;
    }
    return true;
}

bool CMountPointList::changed() {
    return m_watch.changed();
}

// With mounts "/" and "/home", the path "/home/a" gets "/home". "/homework" gets only "/", because
// the character after "/home" is 'w'. "/" is a boundary on its own. Only shorter matches are
// skipped, so an equal-length later entry replaces an earlier one.
const TMountPoint* CMountPointList::longestMount(const Westring& path) const {
    const TMountPoint* best = nullptr;
    int bestLength = -1;
    int pathLength = path.length();
    for (int i = 0; i < count(); ++i) {
        const TMountPoint* mount = peek(i);
        const Westring& mp = mount->mountPoint;
        int length = mp.length();
        if (length > pathLength || length < bestLength) continue;
        if (std::wcsncmp(mp.c_str(), path.c_str(), size_t(length)) != 0) continue;
        bool boundary = mp.sameAs(L"/") || path[length] == 0 || path[length] == L'/';
        if (!boundary) continue;
        best = mount;
        bestLength = length;
    }
    return best;
}
