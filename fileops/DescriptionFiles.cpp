/*
 * Keeps each directory's description file in step with file operations by reading and rewriting it
 * under a file lock. copy, move and remove all end in setLine, which locks exclusively, loads the
 * lines, drops the name's old line, appends any new one and stores the result; lookup loads under
 * a shared lock and searches. load records directories with no file in m_absent, so later readers
 * and removals skip them, and a successful store clears that mark.
 */
#include "fileops/DescriptionFiles.h"

#include "foundation/FileDescriptor.h"
#include "foundation/FileNameCodec.h"
#include "foundation/PathName.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kFileBytes[] = "descript.ion";

std::string filePath(const std::string& directory) {
    return directory + "/" + kFileBytes;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Reads until end of file and retries reads interrupted by a signal. Returns 0 or the errno of the
// failed read; text read before a failure stays in out.
int readAll(int fd, std::string& out) {
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return 0;
        out.append(buffer, static_cast<size_t>(n));
    }
}

} // namespace

bool DescriptionFiles::splitLine(const std::string& line, std::string& name,
                                 std::string& description) {
    size_t rest;
    if (!line.empty() && line[0] == '"') {
        // The quote that ends the name is the first one followed by a blank
        // or the end, so quotes inside the name stay part of it.
        size_t end = 1;
        // For the line "x"y" text, the quote at index 2 is followed by y, so the search goes on;
        // the quote at index 4 is followed by a space, so the name is x"y and the description is
        // text.
        while ((end = line.find('"', end)) != std::string::npos && end + 1 < line.size() &&
               !isBlank(line[end + 1]))
            ++end;
        // When no quote is followed by a blank, the first quote after the opening one closes the
        // name: the line "a"b gives the name a and the description b.
        if (end == std::string::npos) end = line.find('"', 1);
        if (end == std::string::npos) return false;
        name = line.substr(1, end - 1);
        rest = end + 1;
    } else {
        rest = 0;
        while (rest < line.size() && !isBlank(line[rest]))
            ++rest;
        name = line.substr(0, rest);
    }
    // Skips the blanks after the name, so the description never starts with a blank.
    while (rest < line.size() && isBlank(line[rest]))
        ++rest;
    description = line.substr(rest);
    // An empty name, as in "" or in a line that starts with a blank, makes the line unusable.
    return !name.empty();
}

namespace {

bool needsQuotes(const std::string& name) {
    return name.find_first_of(" \t") != std::string::npos || name[0] == '"';
}

} // namespace

bool DescriptionFiles::storable(const std::string& name) {
    if (name.empty() || name.find('\n') != std::string::npos) return false;
    // A quoted name that holds a quote followed by a blank would be cut short when read back, so
    // it is refused. An unquoted name cannot hold a blank at all.
    return !needsQuotes(name) ||
           (name.find("\" ") == std::string::npos && name.find("\"\t") == std::string::npos);
}

std::string DescriptionFiles::makeLine(const std::string& name, const std::string& description) {
    return (needsQuotes(name) ? "\"" + name + "\"" : name) + " " + description;
}

void DescriptionFiles::splitPath(const Westring& path, std::string& directory, std::string& name) {
    Westring dir = PathName::directoryPart(path);
    if (dir.empty()) dir = Westring(L".");
    directory = fileNameToBytes(dir).c_str();
    name = fileNameToBytes(PathName::namePart(path)).c_str();
}

bool DescriptionFiles::knownAbsent(const std::string& directory) const {
    return m_absent.count(directory) != 0;
}

int DescriptionFiles::load(const std::string& directory, Contents& contents, bool forWriting) {
    // A writer looks again: another instance may have made the file since.
    if (!forWriting && knownAbsent(directory)) return ENOENT;
    const std::string path = filePath(directory);
    // The lock first, then the file: another instance may have just renamed
    // a new file over the one that was there.
    contents.lock.emplace(path.c_str(),
                          forWriting ? FileLock::Mode::kExclusive : FileLock::Mode::kShared);
    if (const int error = contents.lock->error()) {
        release(contents);
        return error;
    }
    // A description file the user made read-only is left as it is.
    if (forWriting && ::access(path.c_str(), W_OK) != 0 && errno == EACCES) {
        release(contents);
        return EACCES;
    }
    // O_NOFOLLOW makes a symbolic link with the description file's name fail to open instead of
    // being followed.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        int error = errno;
        if (error == ENOENT)
            m_absent.insert(directory); // the lock stays: a writer creates the file
        else
            release(contents);
        return error;
    }
    struct stat status;
    // Keeps the permission bits so that store can give the replacement file the same mode. If
    // fstat fails, the default 0644 stays.
    if (fstat(fd, &status) == 0) contents.mode = status.st_mode & 07777;
    std::string text;
    int error = readAll(fd, text);
    ::close(fd);
    if (error) {
        release(contents);
        return error;
    }
    // Splits the text on newlines, drops one trailing carriage return from each line and skips
    // empty lines. A last line without a newline still counts.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) contents.lines.push_back(line);
        start = end + 1;
    }
    return 0;
}

void DescriptionFiles::release(Contents& contents) {
    contents.lock.reset();
}

// Writes the lines to a new file beside the old one and renames it over,
// so a failure part-way leaves the old descriptions intact.
int DescriptionFiles::store(const std::string& directory, Contents& contents) {
    const std::string path = filePath(directory);
    // An empty list deletes the file; a file that is already gone counts as success.
    if (contents.lines.empty()) return ::unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
    std::string temporary = path + ".XXXXXX";
    // mkstemp replaces the six X's inside the buffer itself, so the buffer must be writable. The
    // temporary file sits in the same directory, so the rename stays on one file system.
    int fd = mkstemp(&temporary[0]);
    if (fd < 0) return errno;
    std::string text;
    for (const std::string& line : contents.lines)
        text += line + "\n";
    int error = FileDescriptor::writeAll(fd, text.data(), text.size());
    // mkstemp creates the file with owner-only permissions, so fchmod restores the mode taken from
    // the old file or derived from the umask.
    if (!error && fchmod(fd, contents.mode) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    // On failure the temporary file is removed and the old file stays. On success the directory
    // now has a file, so it is no longer marked absent.
    if (error)
        ::unlink(temporary.c_str());
    else
        m_absent.erase(directory);
    return error;
}

// Replaces (text != null) or removes (text == null) the line of a name.
int DescriptionFiles::setLine(const std::string& directory, const std::string& name,
                              const std::string* text) {
    if (!storable(name)) return 0; // no line could be read back as this name
    // A removal in a directory already known to have no file needs neither the lock nor a read.
    if (!text && knownAbsent(directory)) return 0;
    Contents contents;
    int error = load(directory, contents, true);
    // A first description in a directory gets the mode a plain create would give: 0666 without the
    // umask bits, for example 0644 under umask 022. The umask is read by setting it and putting it
    // straight back.
    if (error == ENOENT && text) {
        error = 0;
        mode_t mask = umask(0);
        umask(mask);
        contents.mode = 0666 & ~mask;
    }
    // ENOENT while removing means there is nothing to remove; any other error is returned.
    if (error) return error == ENOENT ? 0 : error;
    bool changed = false;
    std::vector<std::string> kept;
    // Drops every line for the name, duplicates included, and appends the new line at the end, so
    // a replaced description moves to the bottom of the file.
    for (const std::string& line : contents.lines) {
        std::string lineName, description;
        if (splitLine(line, lineName, description) && lineName == name) {
            changed = true;
            continue;
        }
        kept.push_back(line);
    }
    if (text) {
        kept.push_back(makeLine(name, *text));
        changed = true;
    }
    contents.lines.swap(kept);
    // The file is rewritten only when something changed, and the lock is released only after the
    // store.
    if (changed) error = store(directory, contents);
    release(contents);
    return error;
}

bool DescriptionFiles::lookup(const Westring& path, std::string& description) {
    std::string directory, name;
    splitPath(path, directory, name);
    Contents contents;
    if (load(directory, contents, false) != 0) return false;
    // The lock is dropped once the lines are in memory; searching them needs no lock.
    release(contents);
    for (const std::string& line : contents.lines) {
        std::string lineName, text;
        // The first matching line wins.
        if (splitLine(line, lineName, text) && lineName == name) {
            description = text;
            return true;
        }
    }
    return false;
}

int DescriptionFiles::copy(const Westring& sourcePath, const Westring& destinationPath) {
    std::string description;
    // A source without a description has nothing to copy, which is not an error.
    if (!lookup(sourcePath, description)) return 0;
    std::string directory, name;
    splitPath(destinationPath, directory, name);
    return setLine(directory, name, &description);
}

int DescriptionFiles::move(const Westring& sourcePath, const Westring& destinationPath) {
    std::string description;
    if (!lookup(sourcePath, description)) return 0;
    std::string directory, name;
    splitPath(destinationPath, directory, name);
    // The source line is removed only after the destination line is written, so a failure leaves
    // the description at the source.
    int error = setLine(directory, name, &description);
    if (error) return error;
    return remove(sourcePath);
}

int DescriptionFiles::remove(const Westring& path) {
    std::string directory, name;
    splitPath(path, directory, name);
    return setLine(directory, name, nullptr);
}
