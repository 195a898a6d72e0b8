/*
 * Derives the thousands separator and the short-date layout from nl_langinfo and formats sizes and
 * dates with them. refresh() reads the separator and passes the locale's date format to
 * parseDateFormat(), which reduces it to one of three orders and a separator. The formatting
 * methods read only the stored values, so they reflect the last refresh() or set().
 */
#include "shell/LocaleFormats.h"

#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <langinfo.h>

namespace {

// The first character of a multibyte text in the current locale; 0 when the
// text is empty or not valid.
wchar_t firstCharacter(const char* text) {
    if (!text || !*text) return 0;
    std::mbstate_t state{};
    wchar_t c = 0;
    size_t used = std::mbrtowc(&c, text, std::strlen(text), &state);
    // An invalid or incomplete sequence falls back to its first byte taken as a character.
    if (used == static_cast<size_t>(-1) || used == static_cast<size_t>(-2))
        return static_cast<unsigned char>(text[0]);
    return c;
}

// Expands the composite conversions that stand for whole dates.
const char* expandComposite(char letter) {
    // Only %D and %F are expanded. Any other conversion goes to addLetter(), which ignores letters
    // other than day, month and year.
    switch (letter) {
    case 'D':
        return "m/d/y";
    case 'F':
        return "Y-m-d";
    default:
        return nullptr;
    }
}

} // namespace

void LocaleFormats::refresh() {
    wchar_t thousands = firstCharacter(nl_langinfo(THOUSEP));
    m_thousands = thousands ? thousands : L',';
    parseDateFormat(nl_langinfo(D_FMT), m_dateOrder, m_dateSeparator);
}

void LocaleFormats::set(wchar_t thousandsSeparator, int dateOrder, wchar_t dateSeparator) {
    m_thousands = thousandsSeparator;
    m_dateOrder = dateOrder;
    m_dateSeparator = dateSeparator;
}

void LocaleFormats::parseDateFormat(const char* format, int& order, wchar_t& separator) {
    char letters[4] = {0, 0, 0, 0};
    int count = 0;
    wchar_t sep = 0;
    auto addLetter = [&](char c) {
        // Upper case counts as lower, so %Y is a year, and %e (space-padded day) counts as a day.
        // At most three letters are kept.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == 'e') c = 'd';
        if ((c == 'd' || c == 'm' || c == 'y') && count < 3) letters[count++] = c;
    };
    for (const char* p = format ? format : ""; *p; ++p) {
        if (*p != '%') {
            // The separator is the first non-alphanumeric character after a date letter, so
            // literal text before the first conversion is skipped.
            if (!sep && count > 0 && !std::isalnum(static_cast<unsigned char>(*p)))
                sep = firstCharacter(p);
            continue;
        }
        ++p;
        // Flags and the E and O modifiers are skipped, so "%-d" or "%Ey" read as their letter.
        while (*p == 'E' || *p == 'O' || *p == '-' || *p == '_' || *p == '0' || *p == '^' ||
               *p == '#')
            ++p;
        // A trailing lone % ends the scan.
        if (!*p) break;
        if (const char* composite = expandComposite(*p)) {
            for (const char* c = composite; *c; ++c) {
                if (std::isalpha(static_cast<unsigned char>(*c)))
                    addLetter(*c);
                else if (!sep)
                    sep = static_cast<unsigned char>(*c);
            }
        } else {
            addLetter(*p);
        }
    }
    // Example: "%d.%m.%Y" gives letters "dmy", separator '.', kDayMonthYear. Anything other than
    // mdy or dmy, including an empty or partial list, gives year-month-day.
    if (std::strcmp(letters, "mdy") == 0)
        order = kMonthDayYear;
    else if (std::strcmp(letters, "dmy") == 0)
        order = kDayMonthYear;
    else
        order = kYearMonthDay;
    separator = sep ? sep : L'/';
}

Westring LocaleFormats::groupDigits(uint64_t value) const {
    char digits[24];
    int length =
        std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(value));
    Westring out;
    for (int i = 0; i < length; ++i) {
        // For 1234567 (7 digits), separators go before i=1 and i=4: 1,234,567.
        if (i > 0 && (length - i) % 3 == 0) out += m_thousands;
        out += static_cast<wchar_t>(digits[i]);
    }
    return out;
}

Westring LocaleFormats::formatDate(int day, int month, int year) const {
    int first = month, second = day, third = year;
    if (m_dateOrder == kDayMonthYear) {
        first = day;
        second = month;
    } else if (m_dateOrder == kYearMonthDay) {
        first = year;
        second = month;
        third = day;
    }
    wchar_t text[32];
    // % 100 keeps each field to two digits, so a four-digit year prints its last two.
    std::swprintf(text, 32, L"%02d%lc%02d%lc%02d", first % 100,
                  static_cast<wint_t>(m_dateSeparator), second % 100,
                  static_cast<wint_t>(m_dateSeparator), third % 100);
    return Westring(text);
}

Westring LocaleFormats::formatPackedDate(uint16_t date) const {
    if (date == 0xFFFF) return Westring();
    // A packed year of 44 gives (44 + 80) % 100 = 24.
    int year = ((date >> 9) + 80) % 100;
    return formatDate(date & 31, (date >> 5) & 15, year);
}

// Constructed on first use with ',' and month-day-year; it holds these until refresh() or set()
// runs.
LocaleFormats& localeFormats() {
    static LocaleFormats instance;
    return instance;
}
