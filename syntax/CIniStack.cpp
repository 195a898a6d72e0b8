#include "syntax/CIniStack.h"

#include <cerrno>

int CIniStack::push(const Westring& path) {
    if (depth() >= kMaxDepth) return ELOOP;
    auto* file = new StdFile;
    if (const int error = file->open(path)) {
        delete file;
        return error;
    }
    m_files.append(file);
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
    }
    return false;
}
