#include "tests/support/TempDir.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace test {

namespace {

int removeOne(const char* path, const struct stat*, int, struct FTW*) {
    // Directories may have been made unreadable by a test: open them up first.
    chmod(path, 0700);
    return remove(path);
}

} // namespace

TempDir::TempDir() {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/varnel-test-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    m_path = pattern;
}

TempDir::~TempDir() {
    // Make every directory writable before the depth-first removal.
    nftw(
        m_path.c_str(),
        [](const char* p, const struct stat* st, int type, struct FTW*) {
            if (type == FTW_D || type == FTW_DNR) chmod(p, 0700);
            (void)st;
            return 0;
        },
        32, FTW_PHYS);
    nftw(m_path.c_str(), removeOne, 32, FTW_DEPTH | FTW_PHYS);
}

std::string TempDir::write(const std::string& name, const std::string& contents) const {
    std::string p = *this / name;
    std::ofstream out(p, std::ios::binary);
    out << contents;
    return p;
}

std::string TempDir::mkdir(const std::string& name) const {
    std::string p = *this / name;
    for (size_t i = m_path.size() + 1; i <= p.size(); ++i)
        if (i == p.size() || p[i] == '/') ::mkdir(p.substr(0, i).c_str(), 0755);
    return p;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool writeOneLine(const std::string& path, size_t size, const std::string& tail) {
    const std::string block(1 << 20, 'x');
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < size; done += block.size())
        ok = fwrite(block.data(), 1, std::min(block.size(), size - done), f) > 0;
    ok = ok && fwrite(tail.data(), 1, tail.size(), f) == tail.size();
    return fclose(f) == 0 && ok;
}

bool fileExists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> namesIn(const std::string& directory) {
    std::vector<std::string> names;
    if (DIR* d = opendir(directory.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace test
