/*
 * Maps each general option of the configuration file to a member of Settings through a table of
 * key, value type and accessor, and converts values between file text and field by that type.
 * apply() finds a key in the table and hands the value to read(). writeAll() walks the same table
 * and writes formatValue()'s text, so one table fixes both the accepted keys and the written
 * order. The sort and style helpers translate between panel index and name in both directions,
 * with fallback names and indices for anything out of range.
 */
#include "shell/ConfigOptions.h"

#include "console/ColourClasses.h"

#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace {

// The value kind of an option chooses how read() converts the file text and which type the
// accessor's pointer is cast to, so a member's real type must match the kind given for it in the
// table.
enum Type {
    kSwitch,
    kText,
    kWide,
    kInteger,
    kCharacter,
    kTimeMode,
    kSort,
    kStyle,
    kContent,
    kColours,
    kIgnored
};

// field returns the address of the option's Settings member; it is null for the entries whose
// value has no member, the ignored keys and Colours.
struct Option {
    const char* key;
    Type type;
    void* (*field)(Settings&);
};

// Stringizes the member name, so the key in the file is spelled exactly as the Settings member is.
#define OPTION(key, type)                                                                          \
    {                                                                                              \
#key, type, [](Settings & s) -> void* { return &s.key; }                                   \
    }
// Entries that apply() accepts and writeAll() skips.
#define IGNORED(key)                                                                               \
    { #key, kIgnored, nullptr }

// Table order is file order.
const Option kOptions[] = {
    OPTION(AutoIndent, kSwitch),
    OPTION(AutoSave, kSwitch),
    OPTION(Background, kWide),
    OPTION(BriefWordRight, kSwitch),
    OPTION(CaseFilter, kWide),
    OPTION(CaseMod, kText),
    OPTION(CaseModRecurse, kSwitch),
    OPTION(CaseModDirs, kSwitch),
    OPTION(CaseModFiles, kSwitch),
    OPTION(Clock, kSwitch),
    OPTION(CmdChar, kCharacter),
    OPTION(CMPContents, kSwitch),
    OPTION(CMPMask, kWide),
    OPTION(CMPSize, kInteger),
    OPTION(CMPTime, kInteger),
    OPTION(CMPUnmatched, kSwitch),
    OPTION(CodePage, kInteger),
    OPTION(Confirmations, kInteger),
    OPTION(ConsoleScrollback, kSwitch),
    OPTION(CtrlRDriveChng, kSwitch),
    OPTION(DisableInvert, kSwitch),
    OPTION(EscPanelSwitch, kSwitch),
    OPTION(Editor, kWide),
    OPTION(Editor2, kWide),
    OPTION(ExpandedTrees, kSwitch),
    OPTION(FFRootSearch, kSwitch),
    OPTION(FFRecurse, kSwitch),
    OPTION(FFCase, kSwitch),
    OPTION(FFWholeWord, kSwitch),
    OPTION(FFMultiDrive, kSwitch),
    OPTION(FFDriveList, kText),
    OPTION(FontFamily, kText),
    OPTION(FontSize, kInteger),
    OPTION(FullScreen, kSwitch),
    IGNORED(Manual),
    OPTION(Hidden, kSwitch),
    OPTION(IndentWidth, kInteger),
    OPTION(KeepExtVisible, kSwitch),
    OPTION(Left, kWide),
    OPTION(Right, kWide),
    OPTION(LeftFilter, kWide),
    OPTION(RightFilter, kWide),
    OPTION(LeftSort, kSort),
    OPTION(RightSort, kSort),
    OPTION(LeftStyle, kStyle),
    OPTION(RightStyle, kStyle),
    OPTION(LeftShowing, kSwitch),
    OPTION(RightShowing, kSwitch),
    OPTION(LeftType, kContent),
    OPTION(RightType, kContent),
    OPTION(Lines, kInteger),
    OPTION(Columns, kInteger),
    OPTION(MaxHist, kInteger),
    OPTION(MouSpeed, kInteger),
    OPTION(NumLock, kSwitch),
    OPTION(OverStrike, kSwitch),
    OPTION(PathAppend, kWide),
    OPTION(PathPrompt, kSwitch),
    OPTION(PMClip, kSwitch),
    OPTION(RetainCount, kSwitch),
    OPTION(AutoRefresh, kSwitch),
    OPTION(Saver, kInteger),
    OPTION(ScrollDelay, kInteger),
    OPTION(Shadows, kSwitch),
    OPTION(SizeCountPause, kSwitch),
    OPTION(StartupSide, kCharacter),
    OPTION(StickyAlt, kSwitch),
    OPTION(TabWidth, kInteger),
    OPTION(TagDirs, kSwitch),
    OPTION(TimeMode, kTimeMode),
    OPTION(ThousandSep, kSwitch),
    OPTION(TranslateCP, kText),
    OPTION(TreeDir, kWide),
    IGNORED(Use132),
    OPTION(Viewer, kWide),
    OPTION(Viewer2, kWide),
    OPTION(ViewerWrap, kSwitch),
    OPTION(WaitDOS, kSwitch),
    {"Colours", kColours, nullptr},
};

#undef OPTION
#undef IGNORED

// The index in this table is the sort order number that sortName() and sortIndex() map to and
// from; the reversed orders sit at 5 to 8.
const char* const kSortNames[] = {"name",  "extension",  "time",  "size", "unsorted",
                                  "rname", "rextension", "rtime", "rsize"};
constexpr int kSortCount = 9;
// "tree" is not a style the option table lists, but a panel left in tree
// style must come back in it rather than in a made-up one.
const char* const kStyleNames[] = {"brief", "full", "wide", "briefwide", "unix", "tree"};
constexpr int kStyleCount = 6;

// Fills the colour slots in order from whitespace-separated decimal numbers and stops at the first
// text that is not a number, leaving later slots as they were. Each number is cut to 8 bits, so
// 300 is stored as 44.
void readColours(uint8_t* colours, const char* value) {
    const char* p = value;
    for (int slot = 0; slot < ColourClassCount; ++slot) {
        char* end = nullptr;
        long number = std::strtol(p, &end, 10);
        if (end == p) break;
        colours[slot] = static_cast<uint8_t>(number);
        p = end;
    }
}

// Converts the file text by the option's type and stores it through the accessor. Unrecognised
// text never fails: a switch is on only for "on" in any case, an integer that does not parse
// becomes 0, the time mode is 24 only for exactly "24" and 12 otherwise, and an unknown sort or
// style name falls back to what sortIndex() and styleIndex() return for it.
void read(const Option& option, Settings& s, uint8_t* colours, const char* value) {
    void* field = option.field ? option.field(s) : nullptr;
    switch (option.type) {
    case kSwitch:
        *static_cast<bool*>(field) = strcasecmp(value, "on") == 0;
        break;
    case kText:
        *static_cast<Estring*>(field) = value;
        break;
    case kWide:
        *static_cast<Westring*>(field) = Westring::fromUtf8(value);
        break;
    case kInteger:
        *static_cast<int*>(field) = static_cast<int>(std::strtol(value, nullptr, 10));
        break;
    case kCharacter:
        *static_cast<char*>(field) = value[0];
        break;
    case kTimeMode:
        *static_cast<int16_t*>(field) = value[0] == '2' && value[1] == '4' && !value[2] ? 24 : 12;
        break;
    case kSort:
        *static_cast<int*>(field) = ConfigOptions::sortIndex(value);
        break;
    case kStyle:
        *static_cast<int*>(field) = ConfigOptions::styleIndex(value);
        break;
    case kContent:
        *static_cast<int*>(field) =
            strcasecmp(value, "info") == 0 ? Settings::kTypeInfo : Settings::kTypeFiles;
        break;
    case kColours:
        readColours(colours, value);
        break;
    case kIgnored:
        break;
    }
}

// Gives the text that read() turns back into the same field value; Colours become every slot
// followed by a space, such as "7 31 " for two slots.
std::string formatValue(const Option& option, Settings& s, const uint8_t* colours) {
    void* field = option.field ? option.field(s) : nullptr;
    switch (option.type) {
    case kSwitch:
        return *static_cast<bool*>(field) ? "on" : "off";
    case kText:
        return static_cast<Estring*>(field)->c_str();
    case kWide:
        return static_cast<Westring*>(field)->toUtf8().c_str();
    case kInteger:
        return std::to_string(*static_cast<int*>(field));
    case kCharacter: {
        char c = *static_cast<char*>(field);
        return c ? std::string(1, c) : std::string();
    }
    case kTimeMode:
        return std::to_string(*static_cast<int16_t*>(field));
    case kSort:
        return ConfigOptions::sortName(*static_cast<int*>(field));
    case kStyle:
        return ConfigOptions::styleName(*static_cast<int*>(field));
    case kContent:
        return *static_cast<int*>(field) == Settings::kTypeInfo ? "info" : "files";
    case kColours: {
        std::string text;
        for (int slot = 0; slot < ColourClassCount; ++slot)
            text += std::to_string(colours[slot]) + " ";
        return text;
    }
    // Reached only for kIgnored, which writeAll() skips before calling here.
    default:
        return std::string();
    }
}

} // namespace

// Case-insensitive linear search of the table in file order; the first key that matches wins.
bool ConfigOptions::apply(Settings& settings, uint8_t* colours, const char* key,
                          const char* value) {
    for (const Option& option : kOptions) {
        if (strcasecmp(option.key, key) == 0) {
            read(option, settings, colours, value);
            return true;
        }
    }
    return false;
}

void ConfigOptions::writeAll(const Settings& settings, const uint8_t* colours, std::string& out) {
    // The field accessors are shared with reading and take a mutable object;
    // nothing is written through them here.
    Settings& s = const_cast<Settings&>(settings);
    // Ignored keys are never written, so a load followed by a save drops them; Colours, last in
    // the table, is written last.
    for (const Option& option : kOptions) {
        if (option.type == kIgnored) continue;
        out += option.key;
        out += '=';
        out += formatValue(option, s, colours);
        out += "\r\n";
    }
}

const char* ConfigOptions::sortName(int order) {
    if (order >= 0 && order < kSortCount) return kSortNames[order];
    // Order 9 is "unsorted, reversed", which is just unsorted.
    return order == 9 ? "unsorted" : "name";
}

const char* ConfigOptions::styleName(int style) {
    return style >= 0 && style < kStyleCount ? kStyleNames[style] : "full";
}

// Names compare in any letter case. Order 9 has no entry here, so the "unsorted" that sortName()
// writes for it reads back as 4.
int ConfigOptions::sortIndex(const char* name) {
    for (int i = 0; i < kSortCount; ++i)
        if (strcasecmp(kSortNames[i], name) == 0) return i;
    return Settings::kSortName;
}

// "tree" reads back as index 5 like any listed name; text matching no name gives the full style.
int ConfigOptions::styleIndex(const char* name) {
    for (int i = 0; i < kStyleCount; ++i)
        if (strcasecmp(kStyleNames[i], name) == 0) return i;
    return Settings::kStyleFull;
}
