/*
 * Turns byte counts into text that fits a column of a given width. Without a separator it gives
 * plain digits, scaled by 1024 to K or M when they do not fit. With a separator it groups the
 * digits through LocaleFormats and scales up to T.
 */
#include "panels/SizeFormat.h"

#include "shell/LocaleFormats.h"

#include <algorithm>

namespace {

int digitCount(uint64_t value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

// True when value < 10^power.
bool belowPowerOfTen(uint64_t value, int power) {
    // A uint64_t has at most 20 digits, so a power of 20 or more always holds.
    if (power >= 20) return true;
    if (power <= 0) return false;
    return digitCount(value) <= power;
}

Westring plain(uint64_t value) {
    wchar_t text[24];
    int at = 23;
    text[at] = 0;
    do {
        text[--at] = wchar_t(L'0' + value % 10);
        value /= 10;
    } while (value);
    return Westring(text + at);
}

Westring withSeparators(uint64_t value, int width, wchar_t separator) {
    static const wchar_t suffixes[] = L"KMGT";
    // Each group of three digits costs one separator, so the width holds about width - width/4
    // digits. A width of 8 holds 6 digits, and "123,456" takes 7 characters; the count is capped
    // at 18.
    int available = std::min(width - width / 4, 18);
    if (digitCount(value) <= available) return SizeFormat::grouped(value, separator);
    // One column is kept for the suffix letter: a width of 8 leaves 7 - 7/4 = 6 digits.
    int scaledAvailable = std::min((width - 1) - (width - 1) / 4, 18);
    int scale = 0;
    // The loop scales at least once and at most four times, so suffixes[scale - 1] stays within K
    // to T.
    do {
        value /= 1024;
        ++scale;
    } while (scale < 4 && digitCount(value) > scaledAvailable);
    return SizeFormat::grouped(value, separator) + suffixes[scale - 1];
}

} // namespace

Westring SizeFormat::grouped(uint64_t value, wchar_t separator) {
    if (!separator) return plain(value);
    LocaleFormats formats;
    formats.set(separator, LocaleFormats::kMonthDayYear, L'/');
    return formats.groupDigits(value);
}

Westring SizeFormat::format(uint64_t value, int width, wchar_t separator) {
    if (separator) return withSeparators(value, width, separator);
    if (belowPowerOfTen(value, width)) return plain(value);
    // With width 6 and value 2,500,000, the 7 digits do not fit; 2,500,000 / 1024 = 2441 fits in
    // 5, giving "2441K".
    if (belowPowerOfTen(value / 1024, width - 1)) return plain(value / 1024) + L'K';
    return plain(value / 1048576) + L'M';
}
