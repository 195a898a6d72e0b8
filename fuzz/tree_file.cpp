// The tree data file reader: any bytes after a matching header load into a
// well-formed tree (every depth one more than its parent's, none past the
// limit), and saving what was loaded and loading it again gives the same
// nodes in the same order.
#include "FuzzScratch.h"
#include "foundation/FileNameCodec.h"
#include "panels/CTree.h"
#include "panels/CTreeFile.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> outline(const CTree& tree) {
    std::vector<std::string> lines;
    for (const TREENODE* n = tree.root(); n; n = CTree::following(n)) {
        if (n->parent && n->depth != n->parent->depth + 1) abort();
        if (n->depth > CTreeFile::kMaxDepth) abort();
        lines.push_back(std::to_string(n->depth) + FileNameCodec::toBytes(n->name).c_str());
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CTree tree(L"/");
    const uint64_t identity = tree.identity();
    std::string contents(reinterpret_cast<const char*>(&identity), sizeof identity);
    contents.append(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzz::writeScratch(
        "tree.dat", reinterpret_cast<const uint8_t*>(contents.data()), contents.size());
    const Westring file = FileNameCodec::toWide(path.c_str());
    CTreeFile::load(tree, file, true);
    const std::vector<std::string> first = outline(tree);
    if (CTreeFile::save(tree, file) != 0) abort();
    CTree again(L"/");
    if (CTreeFile::load(again, file, true) != CTreeFile::kLoaded) abort();
    if (outline(again) != first) abort();
    return 0;
}
