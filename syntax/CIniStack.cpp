#include "syntax/CIniStack.h"

#include "foundation/FileNameCodec.h"

#include <cerrno>
#include <sys/stat.h>

int CIniStack::push(const Westring& path) {
    if (depth() >= kMaxDepth) return ELOOP;
    // Rules come from plain files: a directory reads as nothing, and a pipe
    // or a device could block or never end.
    struct stat info;
    if (::stat(FileNameCodec::toBytes(path).c_str(), &info) != 0) return errno;
    if (!S_ISREG(info.st_mode)) return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    for (const FileIdentity& open : m_identities)
        if (open.device == info.st_dev && open.inode == info.st_ino) return ELOOP;
    auto* file = new StdFile;
    if (const int error = file->open(path)) {
        delete file;
        return error;
    }
    m_files.append(file);
    m_identities.push_back({info.st_dev, info.st_ino});
    return 0;
}

bool CIniStack::readLine(Estring& line) {
    char buffer[kLineLimit + 1];
    while (StdFile* file = m_files.last()) {
        if (file->readLine(buffer, sizeof buffer) == 0) {
            line = buffer;
            return true;
        }
        m_files.remove(); // last() left the cursor on it
        m_identities.pop_back();
    }
    return false;
}
