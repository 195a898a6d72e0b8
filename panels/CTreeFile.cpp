/*
 * Reads and writes the tree data file. load empties the tree, checks the 64-bit identity at the
 * head of the file against the tree's own, then rebuilds the nodes record by record, using the
 * previous node's depth to choose each new node's parent. save builds the whole file in memory
 * (identity, then the root and every node in CTree::following order), writes it to a new temporary
 * file beside the target and renames that over the old file, so a failed write leaves the old file
 * in place.
 */
#include "panels/CTreeFile.h"

#include "foundation/FileDescriptor.h"
#include "foundation/FileNameCodec.h"
#include "panels/CTree.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// One record line: false at the end of the file or on a read error.
bool readRecord(FILE* file, std::string& line) {
    line.clear();
    int c;
    while ((c = std::fgetc(file)) != EOF && c != '\n')
        line += char(c);
    // A last line with no line feed still counts as a record; an empty fragment after the final
    // line feed ends the file.
    return c != EOF || !line.empty();
}

} // namespace

CTreeFile::Result CTreeFile::load(CTree& tree, const Westring& path, bool expandAll) {
    tree.reset();
    FILE* file = std::fopen(FileNameCodec::toBytes(path).c_str(), "rb");
    if (!file) return kMismatch;
    uint64_t identity = 0;
    if (std::fread(&identity, sizeof identity, 1, file) != 1 || identity != tree.identity()) {
        std::fclose(file);
        return kMismatch;
    }
    Result result = kLoaded;
    std::string line;
    TREENODE* previous = nullptr;
    while (readRecord(file, line)) {
        // The depth byte '3' gives 3; an empty line gives -1 and is rejected below as a bad
        // record.
        int depth = line.empty() ? -1 : (unsigned char)line[0] - '0';
        // line.size() - 1 is the name's byte count; the first record must have depth 0 and no
        // later record may, so there is exactly one root record.
        if (depth < 0 || depth > kMaxDepth || line.size() - 1 > size_t(kMaxName) ||
            (previous == nullptr) != (depth == 0)) {
            result = kPartial;
            break;
        }
        // The root record's name is not read: the tree keeps the root it was built with.
        if (!previous) { // the root record names the tree's own root
            previous = tree.root();
            continue;
        }
        Westring name = FileNameCodec::toWide(line.c_str() + 1);
        TREENODE* node;
        // A record one level deeper than the previous node becomes its child; a jump such as depth
        // 1 to depth 3 ends the load as kPartial.
        if (depth > previous->depth) {
            if (depth != previous->depth + 1) {
                result = kPartial;
                break;
            }
            node = tree.addChild(previous, name);
        } else {
            // For the same or a shallower depth, walk up to the previous node's ancestor at that
            // depth and add the new node after it under the same parent; e.g. previous depth 3,
            // record depth 2 adds a sibling of the depth-2 ancestor.
            TREENODE* sibling = previous;
            while (sibling->depth > depth)
                sibling = sibling->parent;
            node = tree.addChild(sibling->parent, name, sibling);
        }
        node->expanded = expandAll ? 1 : 0;
        previous = node;
    }
    // ferror tells a read error apart from a plain end of file, which readRecord reports the same
    // way.
    if (std::ferror(file)) result = kPartial;
    std::fclose(file);
    return result;
}

int CTreeFile::save(const CTree& tree, const Westring& path) {
    const uint64_t identity = tree.identity();
    std::string data(reinterpret_cast<const char*>(&identity), sizeof identity);
    for (const TREENODE* n = tree.root(); n; n = CTree::following(n)) {
        data += char('0' + n->depth);
        data += FileNameCodec::toBytes(n->name).c_str();
        data += '\n';
    }
    Estring target = FileNameCodec::toBytes(path);
    std::string temporary = std::string(target.c_str()) + ".XXXXXX";
    // mkostemp fills in the six X characters in place, so the temporary name sits in the target's
    // directory for the rename.
    int fd = ::mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0) return errno;
    int error = FileDescriptor::writeAll(fd, data.data(), data.size());
    // A close failure is reported only when the write itself succeeded, so the first error wins.
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && std::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    // On any failure the temporary file is removed and the old data file is left as it was.
    if (error) ::unlink(temporary.c_str());
    return error;
}
