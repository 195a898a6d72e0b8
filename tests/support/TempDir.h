#pragma once

#include <string>
#include <vector>

namespace test {

// A private directory under $TMPDIR (or /tmp) made with mkdtemp, removed with
// everything in it when the object goes out of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    // Path of a name inside the directory.
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

    // Writes a file (parents must exist); returns its path.
    std::string write(const std::string& name, const std::string& contents) const;
    // Makes a subdirectory (and its parents); returns its path.
    std::string mkdir(const std::string& name) const;

private:
    std::string m_path;
};

// Reads a whole file; an empty string if it cannot be read.
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);
// Writes `size` bytes of 'x' without a line end (then `tail`), a block at a
// time: the huge one-line file of the bad-input tests. False on failure.
bool writeOneLine(const std::string& path, size_t size, const std::string& tail = "");
// The names in a directory, sorted, without "." and "..": a test sees what
// a command left behind.
std::vector<std::string> namesIn(const std::string& directory);

} // namespace test
