#pragma once

#include "foundation/Estring.h"

#include <vector>

class EnvironmentTable;

// The environment a child process starts with: the process layer overridden
// by the [Environment] layer overridden by the session layer (set command),
// PATH extended by the "PathAppend" setting, and TERM set to "xterm".
//
// Built in the parent before fork: a child of a threaded program may only
// call async-signal-safe functions, so it gets a finished envp for execve.
class ChildEnvironment {
public:
    // From the three program layers and settings().PathAppend.
    static ChildEnvironment forChild();
    // From the given top layer (its parents included) and pathAppend.
    ChildEnvironment(const EnvironmentTable& top, const Estring& pathAppend);

    // The value of a merged variable; nullptr when unset.
    const char* lookup(const char* name) const;
    void set(const char* name, const char* value);
    // NULL-terminated "NAME=value" array, valid while this object lives and
    // is not changed.
    char* const* envp();

    // PATH + ":" (unless PATH ends with one) + pathAppend; PATH alone when
    // pathAppend is empty, pathAppend alone when PATH is empty.
    static Estring extendedPath(const Estring& path, const Estring& pathAppend);
    // The shell: SHELL, or /bin/sh when it is unset or empty.
    Estring shell() const;

private:
    ChildEnvironment() = default;
    void merge(const EnvironmentTable& layer);

    std::vector<Estring> m_names;
    std::vector<Estring> m_values;
    std::vector<Estring> m_entries;
    std::vector<char*> m_envp;
};
