#pragma once

#include <string>
#include <vector>

namespace test {

// File names that change what a shell line does when they reach it
// unquoted or quoted badly: quotes, $(), backticks, ; | &, a newline, a tab,
// a leading "-" and bytes that are not UTF-8. A payload creates "MARK" in
// the current directory.
inline const std::vector<std::string>& hostileNames() {
    static const std::vector<std::string> names = {
        "$(touch MARK)",     "`touch MARK`",        "a;touch MARK",
        "a|touch MARK",      "a&touch MARK",        "a&&touch MARK",
        "'; touch MARK; '",  "\"; touch MARK; \"",  "a'b\"c$(touch MARK)",
        "a\ntouch MARK",     "a\ttouch MARK",       "\t$(touch MARK)\t",
        "-rf",               "--touch MARK",        "x\\'$(touch MARK)",
        "\xff\xfe;touch MARK", "\xc3(`touch MARK`)", "\x80$(touch MARK)\xc0",
    };
    return names;
}

} // namespace test
