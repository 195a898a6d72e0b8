#pragma once

#include "foundation/Westring.h"
#include "panels/Entry.h"

// What the cell formats depend on besides the entry; taken from the settings
// and the locale by the panel when it draws.
struct EntryFormatOptions {
    bool keepExtVisible = true;
    wchar_t thousandsSeparator = 0; // 0: "ThousandSep" off
    int dateOrder = 0;              // 0 month-day-year, 1 day-month-year, 2 year-month-day
    wchar_t dateSeparator = L'-';
    bool clock24 = false;
};

// Text of the cells of one entry. Every result is exactly `width` characters
// unless said otherwise.
class EntryFormat {
public:
    static constexpr wchar_t kLeftTriangle = 17;  // console code page 0x11
    static constexpr wchar_t kRightTriangle = 16; // console code page 0x10, also the cut mark
    static constexpr wchar_t kLinkMark = L'@';
    static constexpr wchar_t kHiddenMark = 0x2591;
    static constexpr wchar_t kLinkArrow = 0xBB;

    // The name with its link or hidden mark, cut to `width` and padded.
    static Westring name(const entry& e, int width, const EntryFormatOptions& options);
    // A name cut to width (no mark, no padding).
    static Westring cutName(const Westring& name, int width, bool keepExtVisible);
    static Westring size(const entry& e, int width, const EntryFormatOptions& options);
    static Westring date(const entry& e, const EntryFormatOptions& options);
    static Westring time(const entry& e, const EntryFormatOptions& options);
    // "rwxr-x---".
    static Westring permissions(const entry& e);
    // User and group names for the ids (the number when there is none),
    // padded or cut to width.
    static Westring owner(const entry& e, int width);
    static Westring group(const entry& e, int width);

    static Westring padRight(const Westring& text, int width);
    static Westring padLeft(const Westring& text, int width);
};
