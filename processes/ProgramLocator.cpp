/*
 * Resolves a program name to a path by a PATH-style search, with stat deciding whether a candidate
 * exists.
 */
#include "processes/ProgramLocator.h"

#include "foundation/FileNameCodec.h"
#include "processes/ChildEnvironment.h"

#include <sys/stat.h>

namespace {

bool exists(const Westring& path) {
    struct stat st {};
    // Any existing entry counts, a directory included.
    return ::stat(FileNameCodec::toBytes(path).c_str(), &st) == 0;
}

} // namespace

Westring ProgramLocator::find(const Westring& name, const Westring& path) {
    if (name.empty()) return Westring();
    if (name.find(L'/') >= 0) return exists(name) ? name : Westring();
    // Colon-separated parts are tried in order, and an empty part means ".": "/usr/bin::/bin"
    // tries /usr/bin/ls, ./ls, then /bin/ls for "ls".
    const Westring search = path.empty() ? Westring(L".") : path;
    int start = 0;
    for (;;) {
        const int colon = search.find(L":", start);
        const int end = colon < 0 ? search.length() : colon;
        Westring directory = search.substr(start, end - start);
        if (directory.empty()) directory = L".";
        const Westring candidate = directory + L"/" + name;
        if (exists(candidate)) return candidate;
        if (colon < 0) return Westring();
        start = colon + 1;
    }
}

Westring ProgramLocator::find(const Westring& name) {
    ChildEnvironment environment = ChildEnvironment::forChild();
    const char* path = environment.lookup("PATH");
    // A child environment without PATH searches only ".".
    return find(name, FileNameCodec::toWide(path ? path : ""));
}

bool ProgramLocator::isExecutable(const Westring& path) {
    struct stat st {};
    // Any one of the owner, group or other execute bits is enough, and a directory with them
    // passes too.
    return ::stat(FileNameCodec::toBytes(path).c_str(), &st) == 0 && (st.st_mode & 0111) != 0;
}
