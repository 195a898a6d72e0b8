#pragma once

#include "foundation/Westring.h"

#include <cstdint>

// Number and date formats taken from the C library's locale: the thousands
// separator of sizes and the order and separator of short dates. Read once at
// start-up and again when the configuration changes; tests set them directly.
// Application thread only.
class LocaleFormats {
public:
    enum DateOrder { kMonthDayYear = 0, kDayMonthYear = 1, kYearMonthDay = 2 };

    // Reads the current C locale (LC_NUMERIC, LC_TIME as set by setlocale).
    void refresh();
    void set(wchar_t thousandsSeparator, int dateOrder, wchar_t dateSeparator);

    wchar_t thousandsSeparator() const { return m_thousands; }
    int dateOrder() const { return m_dateOrder; }
    wchar_t dateSeparator() const { return m_dateSeparator; }

    // Reduces a strftime date format ("%m/%d/%y", "%d.%m.%Y", "%F", ...) to
    // its order and its first separator character; '/' when it has none.
    static void parseDateFormat(const char* format, int& order, wchar_t& separator);

    // The number with the thousands separator every three digits.
    Westring groupDigits(uint64_t value) const;
    // Three two-digit numbers in the locale order joined by the separator.
    Westring formatDate(int day, int month, int year) const;
    // The same for a packed date (bits 0-4 day, 5-8 month, 9-15 years since
    // 1980); 0xFFFF (no date) gives an empty string.
    Westring formatPackedDate(uint16_t date) const;

private:
    wchar_t m_thousands = L',';
    int m_dateOrder = kMonthDayYear;
    wchar_t m_dateSeparator = L'/';
};

// The process-wide formats.
LocaleFormats& localeFormats();
