// Filter expressions: any text compiles or is refused, and a compiled one
// can be matched against entries.
#include "shell/FilterExpression.h"
#include "shell/LocaleFormats.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const LocaleFormats::DateOrder orders[] = {
        LocaleFormats::kMonthDayYear, LocaleFormats::kDayMonthYear, LocaleFormats::kYearMonthDay};
    // Byte 0 picks the date order (modulo 3) and, through bit 2, '.' or '/' for set; the rest of
    // the input is the expression.
    localeFormats().set(L',', orders[data[0] % 3], data[0] & 4 ? L'.' : L'/');
    const Westring text =
        Westring::fromUtf8(std::string(reinterpret_cast<const char*>(data + 1), size - 1).c_str());
    FilterExpression expression;
    const int error = expression.compile(text);
    // A zero error code from compile and valid() must agree in both directions.
    if ((error == 0) != expression.valid()) abort();
    // Entries with edge values: an all-ones size, an empty name, date and time fields of 0xFFFF,
    // and directory with hidden attributes.
    FilterEntry entries[3];
    entries[0].name = L"report.txt";
    entries[1].name = L"Dir";
    entries[1].attributes = FilterEntry::kDirectory | FilterEntry::kHidden;
    entries[1].size = ~uint64_t{0};
    entries[2].name = L"";
    entries[2].date = 0xFFFF;
    entries[2].time = 0xFFFF;
    for (const FilterEntry& entry : entries)
        expression.matches(entry, 1700000000);
    return 0;
}
