// descript.ion: any file can be looked up and changed, and every line made
// for a storable name reads back as that name.
#include "fileops/DescriptionFiles.h"
#include "foundation/FileNameCodec.h"
#include "fuzz/FuzzScratch.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The first line as a name: its line must read back.
    const std::string name = text.substr(0, text.find('\n'));
    std::string readName, description;
    if (DescriptionFiles::storable(name)) {
        const std::string line = DescriptionFiles::makeLine(name, "d \"x\" y");
        if (!DescriptionFiles::splitLine(line, readName, description) || readName != name ||
            description != "d \"x\" y")
            abort();
    }
    DescriptionFiles::splitLine(text, readName, description);
    // The rest as a description file, looked up and changed.
    fuzz::writeScratch("descript.ion", data, size);
    const std::string directory = fuzz::scratchDirectory() + "/";
    DescriptionFiles files;
    std::string found;
    files.lookup(FileNameCodec::toWide((directory + name).c_str()), found);
    files.remove(FileNameCodec::toWide((directory + "a").c_str()));
    files.forget();
    files.copy(FileNameCodec::toWide((directory + readName).c_str()),
               FileNameCodec::toWide((directory + "copy").c_str()));
    return 0;
}
