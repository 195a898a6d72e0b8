#pragma once

#include "foundation/Estring.h"
#include "foundation/Westring.h"

#include <cstdint>
#include <functional>

class TextFileReader;

namespace VNEditor {

// Writes a new version of a file so that a save that fails part-way (a
// full disk, an I/O error, the program killed) leaves the previous contents
// whole.
//
// The usual way writes a temporary file in the same directory, syncs it,
// gives it the old file's owner, group and permissions, and renames it over
// the file. Where a rename would lose what the user has (a file with other
// hard links, a directory we may not write, a file of another owner we
// cannot give back), the file is rewritten in place instead, after its disk
// space has been reserved, so a full disk is found before any byte changes.
// A symbolic link is kept: the file it points at is the one written.
class SafeFileSave {
public:
    enum class Method { kReplace, kInPlace };
    // Writes the whole contents to an open file (positioned at 0) and
    // cuts it at the end; returns 0 or an errno value.
    using Writer = std::function<int(TextFileReader& file)>;

    // The byte count the writer produces; asked only for a save in place.
    using SizeOf = std::function<uint64_t()>;

    // `used` (may be null) tells which way the save went.
    static int save(const Westring& path, const SizeOf& sizeOf, const Writer& writer,
                    Method* used = nullptr);
    // The file a save of path writes: the path itself, or the file a
    // symbolic link there points at.
    static Estring target(const Estring& path);

private:
    static bool mustSaveInPlace(const Estring& target, const Estring& directory);
    static int replace(const Estring& target, const Estring& directory, const Writer& writer,
                       bool& fallBack);
    static int inPlace(const Estring& target, uint64_t expectedSize, const Writer& writer);
    static int reserveSpace(int fd, uint64_t size);
};

} // namespace VNEditor
