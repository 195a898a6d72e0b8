/*
 * Turns one panel entry into the fixed-width text of each of its cells. Names go through cutName,
 * which marks a cut with kRightTriangle and may keep the extension, and then padRight. Sizes
 * either frame a directory label or come from SizeFormat, then padLeft. Date and time read the
 * entry's packed fields, and owner and group names come from lookups cached for the process.
 */
#include "panels/EntryFormat.h"

#include "panels/DosDateTime.h"
#include "panels/SizeFormat.h"
#include "shell/LocaleFormats.h"

#include <cstdio>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unordered_map>

namespace {

// Blanks go inside the frame only when width exceeds 9. For example, "SUBDIR" at width 10 becomes
// eight characters plus the two triangles, ten in all, which fits. At width 7 the unspaced frame
// is eight characters, so the bare label is returned.
Westring directoryLabel(const wchar_t* label, int width) {
    Westring inner(label);
    if (width > 9) inner = Westring(L" ") + inner + L" ";
    Westring framed =
        Westring(L"") + EntryFormat::kRightTriangle + inner + EntryFormat::kLeftTriangle;
    // Too narrow for the frame: the label alone.
    return framed.length() <= width ? framed : Westring(label);
}

// Name lookups are cached for the life of the process: drawing a panel asks
// for the same few ids on every row.
Westring idName(unsigned id, bool isGroup) {
    static std::unordered_map<unsigned, Westring> users, groups;
    auto& cache = isGroup ? groups : users;
    auto found = cache.find(id);
    if (found != cache.end()) return found->second;
    Westring name;
    if (isGroup) {
        struct group* g = getgrgid(id);
        if (g) name = Westring::fromUtf8(g->gr_name);
    } else {
        struct passwd* p = getpwuid(id);
        if (p) name = Westring::fromUtf8(p->pw_name);
    }
    // An id with no name, or an empty one, shows as its decimal number, and that fallback is
    // cached like a real name.
    if (name.empty()) name = Westring::fromLatin1(std::to_string(id).c_str());
    cache.emplace(id, name);
    return name;
}

} // namespace

Westring EntryFormat::padRight(const Westring& text, int width) {
    Westring result = text.left(width);
    while (result.length() < width)
        result += L' ';
    return result;
}

Westring EntryFormat::padLeft(const Westring& text, int width) {
    int length = text.length();
    if (length >= width) return text.left(width);
    Westring result;
    for (int i = length; i < width; ++i)
        result += L' ';
    return result + text;
}

Westring EntryFormat::cutName(const Westring& name, int width, bool keepExtVisible) {
    int length = name.length();
    if (length <= width || width <= 0) return name.left(width < 0 ? 0 : width);
    int dot = name.findLast(L'.');
    int extLength = dot >= 0 ? length - dot : 0;
    // The extension, from the last dot, is kept only when it takes at most half the width.
    // Example: "report-final.txt" at width 10 has its dot at 12 and extLength 4. So "report" plus
    // ".txt" make 10 characters, and index 5, the 't', becomes kRightTriangle.
    if (keepExtVisible && dot >= 0 && extLength <= width / 2 && extLength < width) {
        Westring cut = name.left(width - extLength) + name.substr(dot);
        cut[width - extLength - 1] = kRightTriangle;
        return cut;
    }
    Westring cut = name.left(width);
    cut[width - 1] = kRightTriangle;
    return cut;
}

Westring EntryFormat::name(const entry& e, int width, const EntryFormatOptions& options) {
    // A link to a directory gets no link mark, and a link mark wins over the hidden mark. The mark
    // costs one column, and only when width is over 1.
    wchar_t mark = 0;
    if (e.isLink() && !e.isDirectory())
        mark = kLinkMark;
    else if (e.isHidden())
        mark = kHiddenMark;
    Westring text(e.name());
    if (mark && width > 1)
        text = cutName(text, width - 1, options.keepExtVisible) + mark;
    else
        text = cutName(text, width, options.keepExtVisible);
    return padRight(text, width);
}

Westring EntryFormat::size(const entry& e, int width, const EntryFormatOptions& options) {
    if (e.isDirectory() && !e.sizeKnown) {
        const wchar_t* label = e.isParent() ? L"UP-DIR" : e.isLink() ? L"LINK" : L"SUBDIR";
        return padLeft(directoryLabel(label, width), width);
    }
    return padLeft(SizeFormat::format(e.size, width, options.thousandsSeparator), width);
}

Westring EntryFormat::date(const entry& e, const EntryFormatOptions& options) {
    // A date of 0xFFFF gives eight blanks. time() tests the same date field, so both cells go
    // blank together.
    if (e.date == 0xFFFF) return Westring(L"        ");
    LocaleFormats formats;
    formats.set(options.thousandsSeparator, options.dateOrder, options.dateSeparator);
    return formats.formatPackedDate(e.date);
}

Westring EntryFormat::time(const entry& e, const EntryFormatOptions& options) {
    if (e.date == 0xFFFF) return Westring(L"      ");
    DosDateTime packed{e.date, e.time};
    char text[16];
    // The 24-hour form pads the hour to three columns, so both forms are six characters. In
    // 12-hour form, hour 0 shows as 12 with 'a', and 13:05 shows as " 1:05p".
    if (options.clock24) {
        std::snprintf(text, sizeof text, "%3d:%02d", packed.hour(), packed.minute());
    } else {
        int hour = packed.hour() % 12;
        std::snprintf(text, sizeof text, "%2d:%02d%c", hour ? hour : 12, packed.minute(),
                      packed.hour() < 12 ? 'a' : 'p');
    }
    return Westring::fromLatin1(text);
}

Westring EntryFormat::permissions(const entry& e) {
    static const unsigned bits[9] = {S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IWGRP,
                                     S_IXGRP, S_IROTH, S_IWOTH, S_IXOTH};
    static const wchar_t letters[] = L"rwxrwxrwx";
    wchar_t text[10];
    for (int i = 0; i < 9; ++i)
        text[i] = (e.mode & bits[i]) ? letters[i] : L'-';
    text[9] = 0;
    return Westring(text);
}

Westring EntryFormat::owner(const entry& e, int width) {
    return padRight(idName(e.owner, false), width);
}

Westring EntryFormat::group(const entry& e, int width) {
    return padRight(idName(e.group, true), width);
}
