#pragma once

#include "foundation/Westring.h"
#include "foundation/WestringCollection.h"

// The states in which a rule is active: a set of state names (compared
// without case) and a flag for the top level, where no region is open.
// A rule written without a context list is active at the top level only.
class SyntaxContextSet {
public:
    SyntaxContextSet() = default;
    SyntaxContextSet(const SyntaxContextSet&) = delete;
    SyntaxContextSet& operator=(const SyntaxContextSet&) = delete;

    // Reads a context list as written between the parentheses: items
    // separated by commas, double quotes grouping characters and a backslash
    // taking the next character as it is. An empty item names the top level.
    void parse(const Westring& list);

    bool atTopLevel() const { return m_topLevel; }
    bool contains(const Westring& stateName) const;

private:
    void addItem(const Westring& item, bool quoted);

    bool m_topLevel = true;
    WestringCollection m_names;
};
