#pragma once

#include <string>
#include <vector>

// The names in one directory (without "." and ".."), read completely before
// the caller changes the directory, so deleting or moving entries cannot make
// the listing skip any. Names are the system's bytes.
class DirectoryNames {
public:
    struct Item {
        std::string name;
        // From the directory entry; true only for real directories, never
        // for links to them. Unknown types are looked up.
        bool isDirectory;
    };

    // Reads the directory at path (bytes); 0 or an errno value.
    int read(const std::string& path);
    const std::vector<Item>& items() const { return m_items; }
    bool empty() const { return m_items.empty(); }

    // True when the directory holds anything besides "." and "..".
    static bool hasEntries(const std::string& path, int& error);

private:
    std::vector<Item> m_items;
};
