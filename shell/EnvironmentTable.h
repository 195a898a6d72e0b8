#pragma once

#include "foundation/Estring.h"

#include <vector>

// One layer of environment variables: (name, value) pairs of 8-bit text in
// the order they were first set, with a link to the layer below. A lookup
// that misses here falls through to the parent.
//
// Three layers exist for the whole run: processEnvironment() (filled from the
// process environment on first use), configEnvironment() (the [Environment]
// section of the configuration file, parent: process) and
// sessionEnvironment() (the set command, parent: config). The parent must
// outlive the layer. Application thread only.
class EnvironmentTable {
public:
    explicit EnvironmentTable(const EnvironmentTable* parent = nullptr) : m_parent(parent) {}

    // The value in this layer or below; nullptr when no layer has the name.
    const char* lookup(const char* name) const;
    // This layer only.
    const char* find(const char* name) const;
    // Sets or overwrites the name; an empty or null value removes it.
    void set(const char* name, const char* value);
    void remove(const char* name);
    void clear() { m_pairs.clear(); }
    // Replaces this layer's contents with the process environment.
    void loadProcessEnvironment();

    int count() const { return static_cast<int>(m_pairs.size()); }
    const Estring& name(int index) const { return m_pairs[index].name; }
    const Estring& value(int index) const { return m_pairs[index].value; }
    const EnvironmentTable* parent() const { return m_parent; }

    // The longest expansion, the kernel's limit for one argument: values that
    // refer to themselves ("A=$A:$A") would otherwise double with every line.
    static constexpr int kValueLimit = 128 * 1024;

    // Expands a leading "~/" (or a lone "~") to HOME and every "$NAME" (letters, digits, "_";
    // one "$" right after the name is taken with it) to its value as this
    // layer sees it; unknown names expand to nothing. A result longer than
    // kValueLimit is cut there and `tooLong`, when given, is set.
    Estring expand(const char* text, bool* tooLong = nullptr) const;

private:
    struct Pair {
        Estring name;
        Estring value;
    };
    int indexOf(const char* name) const;

    const EnvironmentTable* m_parent;
    std::vector<Pair> m_pairs;
};

EnvironmentTable& processEnvironment();
EnvironmentTable& configEnvironment();
EnvironmentTable& sessionEnvironment();
