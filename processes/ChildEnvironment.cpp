/*
 * Flattens a chain of EnvironmentTable layers into parallel name and value vectors, then applies
 * PATH and TERM on top. envp renders the pairs as "NAME=value" strings plus a pointer array on
 * demand. Both set and envp clear the pointer array, and envp also rebuilds the strings, so a
 * pointer returned by envp must not be used after a later set or envp call.
 */
#include "processes/ChildEnvironment.h"

#include "shell/EnvironmentTable.h"
#include "shell/Settings.h"

#include <cstddef>

ChildEnvironment ChildEnvironment::forChild() {
    return ChildEnvironment(sessionEnvironment(), settings().PathAppend.toUtf8());
}

ChildEnvironment::ChildEnvironment(const EnvironmentTable& top, const Estring& pathAppend) {
    // Lowest layer first, so that each layer overrides the one below.
    std::vector<const EnvironmentTable*> layers;
    // Inserting at the front reverses the parent chain, so the outermost layer is merged first. A
    // later set of the same name overwrites the earlier one; for example, a PATH in both the
    // process and the session layer ends up with the session value.
    for (const EnvironmentTable* layer = &top; layer; layer = layer->parent())
        layers.insert(layers.begin(), layer);
    for (const EnvironmentTable* layer : layers)
        merge(*layer);
    if (!pathAppend.empty()) {
        // PATH is extended only after every layer is merged, so the appended part follows the PATH
        // the layers produced. An unset PATH becomes pathAppend alone.
        const char* path = lookup("PATH");
        set("PATH", extendedPath(path ? path : "", pathAppend).c_str());
    }
    set("TERM", "xterm");
}

void ChildEnvironment::merge(const EnvironmentTable& layer) {
    for (int i = 0; i < layer.count(); ++i)
        set(layer.name(i).c_str(), layer.value(i).c_str());
}

// Exact, case-sensitive linear search. set never adds a duplicate name, so the first match is the
// only one.
const char* ChildEnvironment::lookup(const char* name) const {
    for (size_t i = 0; i < m_names.size(); ++i) {
        if (m_names[i] == name) return m_values[i].c_str();
    }
    return nullptr;
}

void ChildEnvironment::set(const char* name, const char* value) {
    m_envp.clear();
    for (size_t i = 0; i < m_names.size(); ++i) {
        if (m_names[i] == name) {
            m_values[i] = value;
            return;
        }
    }
    m_names.emplace_back(name);
    m_values.emplace_back(value);
}

char* const* ChildEnvironment::envp() {
    m_entries.clear();
    m_envp.clear();
    for (size_t i = 0; i < m_names.size(); ++i)
        m_entries.push_back(m_names[i] + "=" + m_values[i]);
    for (Estring& entry : m_entries)
        m_envp.push_back(const_cast<char*>(entry.c_str()));
    m_envp.push_back(nullptr);
    return m_envp.data();
}

// Example: "/usr/bin" with "/opt/x" gives "/usr/bin:/opt/x". So does "/usr/bin:", whose trailing
// colon is not doubled.
Estring ChildEnvironment::extendedPath(const Estring& path, const Estring& pathAppend) {
    if (pathAppend.empty()) return path;
    if (path.empty()) return pathAppend;
    Estring out = path;
    if (!out.endsWith(":")) out += ':';
    out += pathAppend;
    return out;
}

Estring ChildEnvironment::shell() const {
    const char* shell = lookup("SHELL");
    return shell && *shell ? Estring(shell) : Estring("/bin/sh");
}
