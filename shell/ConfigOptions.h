#pragma once

#include "shell/Settings.h"

#include <cstdint>
#include <string>

// The table of general options of the configuration file: key, value type
// and field, in the order the file is written. Reading and writing of one
// option's value follow its type (switch "on"/"off", sort order by name...).
class ConfigOptions {
public:
    // Sets the option `key` (any letter case) from `value`; `colours` is the
    // 18-byte colour array of the "Colours" option. Returns false when the key
    // is not an option ("Manual" and "Use132" are accepted and ignored).
    static bool apply(Settings& settings, uint8_t* colours, const char* key, const char* value);
    // Appends "key=value" CR LF for every option in table order.
    static void writeAll(const Settings& settings, const uint8_t* colours, std::string& out);

    // Sort order and panel style names as written in the file.
    static const char* sortName(int order);
    static const char* styleName(int style);
    static int sortIndex(const char* name);
    static int styleIndex(const char* name);
};
