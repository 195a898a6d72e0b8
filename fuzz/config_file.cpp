// The vn.ini loader: any text loads, and what a save writes loads back to
// the same save (load, save, load, save is stable).
#include "console/ColourClasses.h"
#include "shell/ConfigFile.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Instance {
    Instance() : environment(&process), file(settings, environment, colours) {
        std::memcpy(colours, defaultColours, sizeof colours);
        file.setErrorReporter([](const Westring&, const Westring&) {});
        process.set("HOME", "/home/u");
        process.set("PATH", "/usr/bin:/bin");
    }
    Settings settings;
    EnvironmentTable process;
    EnvironmentTable environment;
    uint8_t colours[ColourClassCount];
    ConfigFile file;
};

// Environment values that the file cannot hold as they are, since it has no
// quoting: one holding "$" (from "$$NAME", or inherited) reads back as a
// reference, and one that starts or ends with white space is trimmed.
bool holdsUnwritableValue(const EnvironmentTable& table) {
    for (int i = 0; i < table.count(); ++i) {
        const Estring& value = table.value(i);
        const int last = value.length() - 1;
        if (value.find('$') >= 0 || isspace(static_cast<unsigned char>(value[0])) ||
            (last >= 0 && isspace(static_cast<unsigned char>(value[last]))))
            return true;
    }
    return false;
}

// Over-long UTF-8 forms decode to the characters they spell (":" from
// C0 BA, a line end from C0 8A), which a save then writes plainly: such a
// file is not expected to read back the same.
bool holdsOverlongForm(const uint8_t* data, size_t size) {
    for (size_t i = 0; i + 1 < size; ++i) {
        const uint8_t lead = data[i], next = data[i + 1];
        if ((next & 0xC0) != 0x80) continue;
        if (lead == 0xC0 || lead == 0xC1 || (lead == 0xE0 && next < 0xA0) ||
            (lead == 0xF0 && next < 0x90))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Instance first;
    first.file.parse(reinterpret_cast<const char*>(data), size, false);
    const std::string saved = first.file.compose();
    if (holdsUnwritableValue(first.environment) || holdsOverlongForm(data, size)) return 0;
    Instance second;
    second.file.parse(saved.data(), saved.size(), false);
    const std::string again = second.file.compose();
    if (again != saved) {
        fprintf(stderr, "first save:\n%s\nsecond save:\n%s\n", saved.c_str(), again.c_str());
        abort();
    }
    return 0;
}
