#pragma once

#include <string>

// Takes away root's right to read and write everything for as long as it
// lives, so that permission errors happen as they would for a user: the
// effective user becomes "nobody" (65534). An ordinary user has no such
// right to lose, and nothing changes. The temporary directory given is
// opened to everybody first, or nobody could reach the files inside it.
//
// Every thread of the process changes user together; the test must not
// create files it later needs to remove as root while this lives.
class WithoutPrivileges {
public:
    explicit WithoutPrivileges(const std::string& temporaryRoot);
    ~WithoutPrivileges();
    WithoutPrivileges(const WithoutPrivileges&) = delete;
    WithoutPrivileges& operator=(const WithoutPrivileges&) = delete;

    // False when root could not become "nobody".
    bool ok() const { return m_ok; }

private:
    bool m_dropped = false;
    bool m_ok = true;
};
