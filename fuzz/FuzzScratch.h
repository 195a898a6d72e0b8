#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// A private scratch directory for targets that read through files, made
// once per fuzzing process (in memory where /dev/shm exists) and removed at
// exit.
namespace fuzz {

inline const std::string& scratchDirectory() {
    static const std::string path = [] {
        std::string pattern =
            access("/dev/shm", W_OK) == 0 ? "/dev/shm/vnfuzzXXXXXX" : "/tmp/vnfuzzXXXXXX";
        if (!mkdtemp(&pattern[0])) abort();
        static std::string removal = "rm -rf '" + pattern + "'";
        atexit([] {
            if (system(removal.c_str()) != 0) {
            }
        });
        return pattern;
    }();
    return path;
}

// Writes the bytes to `name` in the scratch directory; returns the path.
inline std::string writeScratch(const char* name, const uint8_t* data, size_t size) {
    const std::string path = scratchDirectory() + "/" + name;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) abort();
    if (size && fwrite(data, 1, size, f) != size) abort();
    fclose(f);
    return path;
}

} // namespace fuzz
