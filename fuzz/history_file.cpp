// The history loader and its compaction: any file contents load, and what
// the compaction writes loads back to histories that compact to the same
// lines.
#include "shell/History.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string compacted(const std::string& contents) {
    History history;
    history.setMaxCommands(40);
    history.loadLines(contents);
    return HistoryFile::joinLines(history.compactedLines());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string once = compacted(std::string(reinterpret_cast<const char*>(data), size));
    const std::string twice = compacted(once);
    if (twice != once) {
        fprintf(stderr, "compacted once:\n%s\ncompacted twice:\n%s\n", once.c_str(), twice.c_str());
        abort();
    }
    return 0;
}
