/*
 * Compiles a filter text into a tree of nodes once, then evaluates that tree against each
 * FilterEntry. The parser reads "|" over "&" over "!", parentheses, "%field op value" comparisons
 * and name wildcards. It converts each comparison's value into one 64-bit number while parsing, so
 * matching only compares numbers or calls Wildcard::match. Any parse failure leaves no tree, which
 * matches nothing; evaluate() and firstMatch() compile a fresh tree on every call.
 */
#include "shell/FilterExpression.h"

#include "foundation/Wildcard.h"
#include "shell/LocaleFormats.h"

#include <cerrno>
#include <cstdint>
#include <cwctype>
#include <grp.h>
#include <pwd.h>

namespace {

// fieldNumber() and opNumber() return indices into their name lists, so these enumerators must
// keep the same order as those lists.
enum Field { kSize, kDate, kAge, kAttrib, kOwner, kGroup };
enum Op { kLess, kLessEqual, kEqual, kGreater, kGreaterEqual, kNotEqual };

// Owner or group named in an expression that does not exist: no entry has it.
constexpr int64_t kNoId = -1;

bool compare(int64_t a, int op, int64_t b) {
    switch (op) {
    case kLess:
        return a < b;
    case kLessEqual:
        return a <= b;
    case kEqual:
        return a == b;
    case kGreater:
        return a > b;
    case kGreaterEqual:
        return a >= b;
    default:
        return a != b;
    }
}

// Turns the packed date into year * 10000 + month * 100 + day, so numeric order is calendar order
// and a parsed %date value compares directly.
int64_t packedDateKey(uint16_t date) {
    return (1980 + (date >> 9)) * 10000 + ((date >> 5) & 15) * 100 + (date & 31);
}

// The stamp is taken as local time; tm_isdst -1 lets mktime() decide whether daylight saving
// applies.
time_t packedToTime(uint16_t date, uint16_t time) {
    struct tm t = {};
    t.tm_year = 80 + (date >> 9);
    t.tm_mon = ((date >> 5) & 15) - 1;
    t.tm_mday = date & 31;
    t.tm_hour = time >> 11;
    t.tm_min = (time >> 5) & 63;
    t.tm_sec = (time & 31) * 2;
    t.tm_isdst = -1;
    return mktime(&t);
}

} // namespace

// kind decides which members count: left and right for kOr and kAnd, left alone for kNot, pattern
// for kPattern, and field, op and value for kField.
struct FilterExpression::Node {
    enum Kind { kOr, kAnd, kNot, kPattern, kField } kind;
    std::unique_ptr<Node> left;
    std::unique_ptr<Node> right;
    Westring pattern;
    int field = 0;
    int op = 0;
    int64_t value = 0;

    explicit Node(Kind k) : kind(k) {}
    bool matches(const FilterEntry& entry, time_t now) const;
    bool matchesField(const FilterEntry& entry, time_t now) const;
};

bool FilterExpression::Node::matches(const FilterEntry& entry, time_t now) const {
    switch (kind) {
    case kOr:
        return left->matches(entry, now) || right->matches(entry, now);
    case kAnd:
        return left->matches(entry, now) && right->matches(entry, now);
    case kNot:
        return !left->matches(entry, now);
    case kPattern:
        return Wildcard::match(pattern.c_str(), entry.name ? entry.name : L"");
    default:
        return matchesField(entry, now);
    }
}

bool FilterExpression::Node::matchesField(const FilterEntry& entry, time_t now) const {
    switch (field) {
    case kSize:
        // Sizes above INT64_MAX compare as INT64_MAX, so the signed comparison still ranks them
        // largest.
        if (entry.size > static_cast<uint64_t>(INT64_MAX)) return compare(INT64_MAX, op, value);
        return compare(static_cast<int64_t>(entry.size), op, value);
    case kDate:
        return compare(packedDateKey(entry.date), op, value);
    // Age is in seconds and positive for stamps in the past; "%age>2d" compares against 172800.
    case kAge:
        return compare(static_cast<int64_t>(now - packedToTime(entry.date, entry.time)), op, value);
    case kAttrib:
        // Only the named bits are compared. For "%attrib=hd" value is 9, and an entry with only
        // the directory bit gives 1 & 9 = 1, so "=" fails and "!=" holds.
        return compare(entry.attributes & value, op, value);
    case kOwner:
        return compare(entry.owner, op, value);
    default:
        return compare(entry.group, op, value);
    }
}

namespace {

using Node = FilterExpression::Node;
using NodePtr = std::unique_ptr<Node>;

// Recursive-descent parser over the expression text. Any failure sets m_error
// and returns null; callers stop at the first null.
class FilterParser {
public:
    explicit FilterParser(const wchar_t* text)
        : m_p(text), m_dateSeparator(localeFormats().dateSeparator()) {}

    // Text left over after the top-level expression, such as an unmatched ")", fails the whole
    // parse.
    NodePtr parse() {
        NodePtr root = expression();
        skipSpaces();
        if (!root || *m_p) return nullptr;
        return root;
    }

private:
    void skipSpaces() {
        while (*m_p == L' ' || *m_p == L'\t')
            ++m_p;
    }

    // A null operand makes the result null, which also ends the loop in chain().
    static NodePtr join(Node::Kind kind, NodePtr left, NodePtr right) {
        if (!left || !right) return nullptr;
        auto node = std::make_unique<Node>(kind);
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    // Operands joined left to right by one operator: "|" over terms, "&"
    // over factors, so "&" binds tighter.
    NodePtr chain(Node::Kind kind, wchar_t op, NodePtr (FilterParser::*operand)()) {
        NodePtr node = (this->*operand)();
        for (skipSpaces(); node && *m_p == op; skipSpaces()) {
            ++m_p;
            node = join(kind, std::move(node), (this->*operand)());
        }
        return node;
    }

    NodePtr expression() { return chain(Node::kOr, L'|', &FilterParser::term); }
    NodePtr term() { return chain(Node::kAnd, L'&', &FilterParser::factor); }

    // "!" and "(" are operators only at the start of a factor; further inside a name pattern they
    // are plain characters.
    NodePtr factor() {
        skipSpaces();
        if (*m_p == L'!') {
            ++m_p;
            NodePtr inner = factor();
            if (!inner) return nullptr;
            auto node = std::make_unique<Node>(Node::kNot);
            node->left = std::move(inner);
            return node;
        }
        if (*m_p == L'(') {
            ++m_p;
            NodePtr inner = expression();
            skipSpaces();
            if (!inner || *m_p != L')') return nullptr;
            ++m_p;
            return inner;
        }
        if (*m_p == L'%') return fieldComparison();
        return namePattern();
    }

    // Collects text up to an unquoted "|", "&" or ")". Double quotes toggle a literal mode and are
    // dropped, so a quoted a|b is one pattern. Trailing unquoted blanks are trimmed and quoted
    // ones kept; an unclosed quote or an empty result fails.
    NodePtr namePattern() {
        Westring text;
        int keep = 0; // length without unquoted trailing spaces
        bool quoted = false;
        for (; *m_p; ++m_p) {
            wchar_t c = *m_p;
            if (c == L'"') {
                quoted = !quoted;
                continue;
            }
            if (!quoted && (c == L'|' || c == L'&' || c == L')')) break;
            text += c;
            if (quoted || (c != L' ' && c != L'\t')) keep = text.length();
        }
        text.truncate(keep);
        if (quoted || text.empty()) return nullptr;
        auto node = std::make_unique<Node>(Node::kPattern);
        node->pattern = text;
        return node;
    }

    NodePtr fieldComparison() {
        ++m_p; // '%'
        // Each part is the longest run of its characters, so "<<" or "=>" is read as one unknown
        // operator and the comparison fails.
        Westring name = take([](wchar_t c) { return iswalpha(c) != 0; });
        skipSpaces();
        Westring op =
            take([](wchar_t c) { return c == L'<' || c == L'>' || c == L'=' || c == L'!'; });
        skipSpaces();
        wchar_t separator = m_dateSeparator;
        // The value may hold letters, for suffixes and names, and the locale's date separator; it
        // ends at the first other character.
        Westring value =
            take([separator](wchar_t c) { return iswalnum(c) != 0 || c == separator; });
        auto node = std::make_unique<Node>(Node::kField);
        node->field = fieldNumber(name);
        node->op = opNumber(op);
        if (node->field < 0 || node->op < 0 || value.empty() || !convert(*node, value))
            return nullptr;
        return node;
    }

    template <typename Pred> Westring take(Pred pred) {
        const wchar_t* start = m_p;
        while (*m_p && pred(*m_p))
            ++m_p;
        return Westring(start, static_cast<int>(m_p - start));
    }

    static int fieldNumber(const Westring& name) {
        static const wchar_t* const names[] = {L"size",   L"date",  L"age",
                                               L"attrib", L"owner", L"group"};
        for (int i = 0; i < 6; ++i)
            if (name == names[i]) return i;
        return -1;
    }

    static int opNumber(const Westring& op) {
        static const wchar_t* const ops[] = {L"<", L"<=", L"=", L">", L">=", L"!=", L"=="};
        // "==" is accepted as a second spelling of "=".
        for (int i = 0; i < 7; ++i)
            if (op.sameAs(ops[i])) return i == 6 ? kEqual : i;
        return -1;
    }

    bool convert(Node& node, const Westring& value) const {
        switch (node.field) {
        case kSize:
            return scaled(value, L"kmg", {1024, 1048576, 1073741824}, node.value);
        case kAge:
            return scaled(value, L"dhms", {86400, 3600, 60, 1}, node.value);
        case kDate:
            return date(value, node.value);
        case kAttrib:
            return attributes(value, node.value);
        default:
            node.value = userOrGroupId(value, node.field == kOwner);
            return true;
        }
    }

    // Digits with an optional one-letter multiplier.
    static bool scaled(const Westring& value, const wchar_t* suffixes,
                       std::initializer_list<int64_t> factors, int64_t& out) {
        // "10k" gives 10 * 1024 = 10240. A suffix must be one trailing letter, in either case, and
        // a number or product past INT64_MAX fails.
        int64_t number = 0;
        int i = 0;
        for (; iswdigit(value[i]); ++i) {
            if (number > INT64_MAX / 10 - 10) return false;
            number = number * 10 + (value[i] - L'0');
        }
        if (i == 0) return false;
        int64_t factor = 1;
        if (value[i]) {
            const wchar_t* hit = wcschr(suffixes, towlower(value[i]));
            if (!hit || value[i + 1]) return false;
            factor = factors.begin()[hit - suffixes];
        }
        if (number > INT64_MAX / factor) return false;
        out = number * factor;
        return true;
    }

    // Expects exactly three parts of one to four digits joined by the locale's date separator,
    // read in the locale's date order.
    bool date(const Westring& value, int64_t& out) const {
        int parts[3] = {0, 0, 0};
        int count = 0;
        int digits = 0;
        for (int i = 0;; ++i) {
            wchar_t c = value[i];
            if (iswdigit(c) && digits < 4 && count < 3) {
                parts[count] = parts[count] * 10 + (c - L'0');
                ++digits;
            } else if ((c == m_dateSeparator || c == 0) && digits > 0 && count < 3) {
                ++count;
                digits = 0;
                if (c == 0) break;
            } else {
                return false;
            }
        }
        if (count != 3) return false;
        int day, month, year;
        switch (localeFormats().dateOrder()) {
        case LocaleFormats::kDayMonthYear:
            day = parts[0], month = parts[1], year = parts[2];
            break;
        case LocaleFormats::kYearMonthDay:
            year = parts[0], month = parts[1], day = parts[2];
            break;
        default:
            month = parts[0], day = parts[1], year = parts[2];
        }
        // Two-digit years pivot at 71: 70 becomes 2070 and 71 becomes 1971.
        if (year < 100) year += year < 71 ? 2000 : 1900;
        out = year * 10000 + month * 100 + day;
        return true;
    }

    static bool attributes(const Westring& value, int64_t& out) {
        out = 0;
        for (int i = 0; value[i]; ++i) {
            switch (towupper(value[i])) {
            case L'H':
                out |= FilterEntry::kHidden;
                break;
            case L'R':
                out |= FilterEntry::kReadOnly;
                break;
            case L'D':
                out |= FilterEntry::kDirectory;
                break;
            default:
                return false;
            }
        }
        return true;
    }

    // The id of a user or group name, or a plain number; kNoId when unknown.
    static int64_t userOrGroupId(const Westring& value, bool user) {
        // A user or group name is tried first, then plain digits. Ids keep only their low 16 bits
        // to match FilterEntry, and kNoId equals no entry's 16-bit id.
        Estring name = value.toUtf8();
        if (user) {
            if (const passwd* pw = getpwnam(name.c_str())) return pw->pw_uid & 0xFFFF;
        } else if (const group* gr = getgrnam(name.c_str())) {
            return gr->gr_gid & 0xFFFF;
        }
        int64_t id = 0;
        for (int i = 0; value[i]; ++i) {
            if (!iswdigit(value[i]) || id > 0xFFFF) return kNoId;
            id = id * 10 + (value[i] - L'0');
        }
        return id <= 0xFFFF ? id : kNoId;
    }

    const wchar_t* m_p;
    wchar_t m_dateSeparator;
};

} // namespace

FilterExpression::FilterExpression() = default;
FilterExpression::~FilterExpression() = default;
FilterExpression::FilterExpression(FilterExpression&&) noexcept = default;
FilterExpression& FilterExpression::operator=(FilterExpression&&) noexcept = default;

// Replaces any earlier tree; on failure m_root is null and matches() returns false for every
// entry.
int FilterExpression::compile(const Westring& text) {
    m_root = FilterParser(text.c_str()).parse();
    return m_root ? 0 : EINVAL;
}

bool FilterExpression::matches(const FilterEntry& entry, time_t now) const {
    return m_root && m_root->matches(entry, now);
}

// Returns -1 when the text does not compile, otherwise 1 or 0.
int FilterExpression::evaluate(const Westring& text, const FilterEntry& entry, time_t now) {
    FilterExpression expression;
    if (expression.compile(text) != 0) return -1;
    return expression.matches(entry, now) ? 1 : 0;
}

namespace {

// Walks the whole tree and returns true as soon as any %field comparison appears.
bool hasField(const FilterExpression::Node* node) {
    if (!node) return false;
    if (node->kind == FilterExpression::Node::kField) return true;
    return hasField(node->left.get()) || hasField(node->right.get());
}

} // namespace

bool FilterExpression::usesFields() const { return hasField(m_root.get()); }

// A text is valid when it compiles; the dummy entry only exercises one match.
bool FilterExpression::isValid(const Westring& text) {
    FilterEntry entry;
    entry.name = L"test";
    return evaluate(text, entry, time(nullptr)) >= 0;
}

// Rules are tried in list order. A rule whose pattern fails to compile is passed over, since
// evaluate() gives -1 for it.
const TAssociation* FilterExpression::firstMatch(const AssociationList& list,
                                                 const FilterEntry& entry, time_t now) {
    for (const TAssociation& rule : list)
        if (evaluate(rule.pattern, entry, now) == 1) return &rule;
    return nullptr;
}
