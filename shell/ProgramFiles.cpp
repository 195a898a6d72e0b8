/*
 * Implements the file locator. The constructor takes the home directory from HOME or the password
 * database, and it picks the data and documentation directories by whether the executable runs
 * from the build tree. path() combines the stored directories and stems by kind; an ini file given
 * to setIniFile() sends per-user files to its directory and stem. The static helpers create
 * private directories one level deep and resolve symbolic links for writers such as the history
 * file, which call them before each append or rewrite.
 */
#include "shell/ProgramFiles.h"

#include "foundation/FileNameCodec.h"
#include "foundation/PathName.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// Set by data/CMakeLists.txt; the fallbacks keep the library usable when it
// is built on its own.
#ifndef VARNEL_BUILD_ROOT
#define VARNEL_BUILD_ROOT ""
#endif
#ifndef VARNEL_BUILD_DATA_DIR
#define VARNEL_BUILD_DATA_DIR ""
#endif
#ifndef VARNEL_INSTALL_DATA_DIR
#define VARNEL_INSTALL_DATA_DIR "/usr/share/varnel"
#endif
#ifndef VARNEL_BUILD_DOC_DIR
#define VARNEL_BUILD_DOC_DIR ""
#endif
#ifndef VARNEL_INSTALL_DOC_DIR
#define VARNEL_INSTALL_DOC_DIR "/usr/share/doc/varnel"
#endif

namespace {

Westring directoryWithSlash(const char* path) {
    return PathName::withTrailingSeparator(FileNameCodec::toWide(path));
}

// True when the running executable lies inside `root` (the build tree).
bool runningFrom(const char* root) {
    // An empty root, the fallback when the build macros are not set, means the executable is never
    // in the build tree.
    if (!*root) return false;
    char exe[PATH_MAX];
    // readlink does not add a terminator, so one byte is kept free for it. The root goes through
    // realpath so that it compares with the resolved name /proc/self/exe gives.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return false;
    exe[n] = 0;
    char realRoot[PATH_MAX];
    if (!realpath(root, realRoot)) return false;
    Estring prefix(realRoot);
    // The added slash stops a sibling such as /src/build2 from matching the root /src/build.
    prefix += '/';
    return Estring(exe).startsWith(prefix.c_str());
}

int makePrivateDirectory(const Estring& path) {
    if (mkdir(path.c_str(), 0700) == 0) return 0;
    int error = errno;
    struct stat st;
    // An existing directory counts as success and an existing non-directory gives ENOTDIR. Mode
    // 0700 applies only when this call creates the directory, and umask can narrow it further.
    if (error == EEXIST && stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    return error;
}

} // namespace

ProgramFiles::ProgramFiles()
    : m_home(homeFromEnvironment()), m_dataDirectory(defaultDataDirectory()),
      m_docDirectory(defaultDocDirectory()) {}

ProgramFiles& ProgramFiles::current() {
    static ProgramFiles locator;
    return locator;
}

Westring ProgramFiles::homeFromEnvironment() {
    const char* home = getenv("HOME");
    if (home && *home) return FileNameCodec::toWide(home);
    // No HOME (a stripped environment): fall back to the password database,
    // as a shell would.
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? FileNameCodec::toWide(entry->pw_dir) : Westring(L"/");
}

Westring ProgramFiles::stemOf(const Westring& path) {
    Westring name = PathName::namePart(path);
    int dot = name.findLast(L'.');
    // dot > 0 keeps a name starting with its only dot, such as ".vnrc", whole. "alt.ini" gives
    // "alt" and "a.b.ini" gives "a.b".
    return dot > 0 ? name.left(dot) : name;
}

void ProgramFiles::setProgramPath(const Westring& programPath) {
    Westring stem = stemOf(programPath);
    // A program path with no usable name falls back to "vn".
    m_programStem = stem.empty() ? Westring(L"vn") : stem;
}

void ProgramFiles::setIniFile(const Westring& iniPath) {
    m_iniPath = iniPath;
    if (iniPath.empty()) {
        m_iniDirectory.clear();
        m_iniStem.clear();
        return;
    }
    // Stored with a trailing separator so path() can append file names directly.
    m_iniDirectory = PathName::withTrailingSeparator(PathName::directoryPart(iniPath));
    m_iniStem = stemOf(iniPath);
}

void ProgramFiles::setHomeDirectory(const Westring& home) {
    m_home = home;
}

void ProgramFiles::setDataDirectory(const Westring& directory) {
    m_dataDirectory = PathName::withTrailingSeparator(directory);
}

void ProgramFiles::setDocDirectory(const Westring& directory) {
    m_docDirectory = PathName::withTrailingSeparator(directory);
}

Westring ProgramFiles::userDirectory() const {
    // Without an ini file, a home of "/home/u" gives "/home/u/.vnl/".
    if (!m_iniDirectory.empty()) return m_iniDirectory;
    return PathName::withTrailingSeparator(m_home) + L".vnl/";
}

Westring ProgramFiles::userFileStem() const {
    // The ini stem wins: with "/home/u/work/alt.ini" the history is "/home/u/work/alt.hst", while
    // the help file keeps the program stem.
    return (m_iniStem.empty() ? m_programStem : m_iniStem) + L'.';
}

Westring ProgramFiles::path(Kind kind, Copy copy) const {
    const Westring shared = m_programStem + L'.';
    switch (kind) {
    case kHelp:
        return m_dataDirectory + shared + L"vnh";
    case kManual:
        return m_docDirectory + L"manual/index.html";
    case kUserMenu:
        return userDirectory() + userFileStem() + L"mnu";
    case kConfig:
        // A named ini file is used exactly as given, whatever its extension.
        if (!m_iniPath.empty()) return m_iniPath;
        return userDirectory() + userFileStem() + L"ini";
    case kHistory:
        return userDirectory() + userFileStem() + L"hst";
    case kLog:
        return userDirectory() + userFileStem() + L"log";
    case kSyntax:
        return (copy == Copy::kUser ? userDirectory() : m_dataDirectory) + L"syntax.ini";
    }
    return Westring();
}

int ProgramFiles::ensureUserDirectory() const {
    // mkdir gets the name without its trailing slash.
    return makePrivateDirectory(
        FileNameCodec::toBytes(PathName::withoutTrailingSeparator(userDirectory())));
}

int ProgramFiles::ensureParentDirectory(const Westring& filePath) {
    Westring parent = PathName::directoryPart(filePath);
    if (parent.empty()) return 0; // relative name in the current directory
    return makePrivateDirectory(FileNameCodec::toBytes(parent));
}

Estring ProgramFiles::replacementTarget(const Westring& filePath) {
    Estring path = FileNameCodec::toBytes(filePath);
    // realpath fails for a file that does not exist yet. The unresolved name is then used, so a
    // first write creates the file under the given name.
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return path;
    Estring target(resolved);
    free(resolved);
    return target;
}

Westring ProgramFiles::defaultDataDirectory() {
    // The build tree's directory is used only when the executable lies under the configured build
    // root.
    if (runningFrom(VARNEL_BUILD_ROOT)) return directoryWithSlash(VARNEL_BUILD_DATA_DIR);
    return directoryWithSlash(VARNEL_INSTALL_DATA_DIR);
}

Westring ProgramFiles::defaultDocDirectory() {
    if (runningFrom(VARNEL_BUILD_ROOT)) return directoryWithSlash(VARNEL_BUILD_DOC_DIR);
    return directoryWithSlash(VARNEL_INSTALL_DOC_DIR);
}
