// The syntax rules reader and line colouring: any rules file loads, and
// colouring the file's own lines by its rules ends. The first line of the
// input names the file the rules are read for, so sections can match.
#include "FuzzScratch.h"
#include "foundation/Westring.h"
#include "syntax/CSyntaxHighlighter.h"
#include "syntax/SyntaxLineScanner.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string name = text.substr(0, text.find('\n'));
    const std::string path = fuzz::writeScratch("syntax.ini", data, size);

    CSyntaxHighlighter rules;
    rules.load(Westring::fromUtf8(path.c_str()), Westring::fromUtf8(name.c_str()), 0x1B,
               [](int, const Westring&) {});
    CContextStack state = rules.startState();
    std::vector<uint8_t> attributes;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const Westring line = Westring::fromUtf8(text.substr(start, end - start).c_str());
        attributes.assign(static_cast<size_t>(line.length()) + 1, 0);
        SyntaxLineScanner::colourLine(state, line.c_str(), line.length(), attributes.data(), 0x1B);
        start = end + 1;
    }
    return 0;
}
