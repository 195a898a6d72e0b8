#pragma once

#include "foundation/Westring.h"
#include "shell/FilterEntry.h"
#include "shell/Settings.h"

#include <ctime>
#include <memory>
#include <vector>

// The filter expression language of panel filters, group selection, file
// find, associations and colour rules:
//
//   expression := term { "|" term }
//   term       := factor { "&" factor }
//   factor     := "!" factor | "(" expression ")" | "%" field op value | pattern
//
// A pattern runs to the next unquoted "|", "&" or ")"; double quotes group
// and are removed; it is matched case-insensitively with wildcards. Fields
// are size, date, age, attrib, owner and group; op is one of < <= = == > >= !=.
//
// compile() parses once (user and group names are resolved then, the date
// order of the locale formats is read then); matches() can then be called for
// many entries. The whole expression is always parsed, so a syntax error
// anywhere is found even where evaluation could stop early.
class FilterExpression {
public:
    FilterExpression();
    ~FilterExpression();
    FilterExpression(FilterExpression&&) noexcept;
    FilterExpression& operator=(FilterExpression&&) noexcept;

    // 0 on success, EINVAL on a syntax error (the expression then matches
    // nothing).
    int compile(const Westring& text);
    bool valid() const { return m_root != nullptr; }
    // `now` is the reference time of "%age" comparisons.
    bool matches(const FilterEntry& entry, time_t now) const;
    // True when the expression looks at more than names (it has a "%"
    // field), so a caller must fill the whole entry.
    bool usesFields() const;

    // 1 match, 0 no match, -1 syntax error.
    static int evaluate(const Westring& text, const FilterEntry& entry, time_t now);
    // The syntax check: evaluates against an entry named "test".
    static bool isValid(const Westring& text);
    // The first rule of an association or colour list whose pattern matches
    // the entry; nullptr when none does. Rules with a broken pattern (the
    // list was filled by hand) never match.
    static const TAssociation* firstMatch(const AssociationList& list, const FilterEntry& entry,
                                          time_t now);

    struct Node;

private:
    std::unique_ptr<Node> m_root;
};
