/*
 * Keeps each layer's variables as a vector of name/value pairs searched linearly, and runs lookups
 * and "$NAME" expansion through the parent chain. The three process-wide layers are function
 * statics built on first call, and each one builds its parent first, so the first call to
 * sessionEnvironment() brings up all three in order.
 */
#include "shell/EnvironmentTable.h"

#include <cctype>
#include <cstddef>
#include <cstring>
#include <string>

extern char** environ;

namespace {

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

} // namespace

int EnvironmentTable::indexOf(const char* name) const {
    for (std::size_t i = 0; i < m_pairs.size(); ++i)
        if (m_pairs[i].name.sameAs(name)) return static_cast<int>(i);
    return -1;
}

const char* EnvironmentTable::find(const char* name) const {
    int i = indexOf(name);
    return i < 0 ? nullptr : m_pairs[i].value.c_str();
}

const char* EnvironmentTable::lookup(const char* name) const {
    for (const EnvironmentTable* layer = this; layer; layer = layer->m_parent)
        if (const char* value = layer->find(name)) return value;
    return nullptr;
}

void EnvironmentTable::set(const char* name, const char* value) {
    // Because an empty value removes the name, a layer never holds one, and lookup() falls through
    // to the parent instead.
    if (!value || !*value) {
        remove(name);
        return;
    }
    int i = indexOf(name);
    if (i >= 0)
        m_pairs[i].value = value;
    else
        m_pairs.push_back(Pair{Estring(name), Estring(value)});
}

void EnvironmentTable::remove(const char* name) {
    int i = indexOf(name);
    if (i >= 0) m_pairs.erase(m_pairs.begin() + i);
}

void EnvironmentTable::loadProcessEnvironment() {
    m_pairs.clear();
    for (char** entry = environ; entry && *entry; ++entry) {
        const char* text = *entry;
        const char* equals = text;
        while (*equals && *equals != '=')
            ++equals;
        // Entries with no '=' or with an empty name are skipped. A later duplicate name overwrites
        // the earlier one, and "X=" removes X.
        if (!*equals || equals == text) continue;
        set(Estring(text, static_cast<int>(equals - text)).c_str(), equals + 1);
    }
}

Estring EnvironmentTable::expand(const char* text, bool* tooLong) const {
    std::string out;
    const char* p = text ? text : "";
    if (p[0] == '~' && (p[1] == '/' || p[1] == 0)) {
        const char* home = lookup("HOME");
        out += home ? home : "";
        ++p;
    }
    // Within the loop, appends stop at kValueLimit + 1 bytes, one past the limit, so the cut test
    // below can see the overflow.
    while (*p && out.size() <= kValueLimit) {
        // A '$' not followed by a name character is copied as it is, so "$ 5" and a trailing "$"
        // stay literal.
        if (*p != '$' || !isNameChar(p[1])) {
            out += *p++;
            continue;
        }
        const char* start = ++p;
        while (isNameChar(*p))
            ++p;
        Estring name(start, static_cast<int>(p - start));
        // Because this '$' is taken, "$A$B" becomes A's value followed by the letter B.
        if (*p == '$') ++p;
        if (const char* value = lookup(name.c_str()))
            out.append(value, strnlen(value, kValueLimit + 1 - out.size()));
    }
    bool cut = out.size() > kValueLimit;
    if (cut) out.resize(kValueLimit);
    if (tooLong) *tooLong = cut;
    return Estring(out.data(), static_cast<int>(out.size()));
}

// Filled from the process environment on first use, which is start-up.
EnvironmentTable& processEnvironment() {
    static EnvironmentTable layer = [] {
        EnvironmentTable table;
        table.loadProcessEnvironment();
        return table;
    }();
    return layer;
}

EnvironmentTable& configEnvironment() {
    static EnvironmentTable layer(&processEnvironment());
    return layer;
}

EnvironmentTable& sessionEnvironment() {
    static EnvironmentTable layer(&configEnvironment());
    return layer;
}
