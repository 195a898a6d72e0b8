// Colour words ("bright white on blue"): any text gives a colour.
#include "console/ColourClasses.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    applyColourWords(text.c_str(), data[0]);
    std::wstring wide;
    for (unsigned char c : text)
        wide += static_cast<wchar_t>(c);
    applyColourWords(wide.c_str(), data[0]);
    return 0;
}
