/*
 * Supplies the built-in archiver command tables, the settings defaults, the single process-wide
 * Settings instance, and the push of a few settings down to the console and dialog toolkit.
 * defaults() copies one row of the command table into a TArchiverDefinition, and the Settings
 * constructor fills every archiver slot from it. A freshly built Settings, and so reset(),
 * therefore carries the built-in commands.
 */
#include "shell/Settings.h"

#include "console/Win.h"
#include "dialogs/Clipboard.h"
#include "dialogs/ListBoxBase.h"

namespace {

// Kept in the order of TArchiverDefinition::Type, because name() indexes this table directly by
// type.
const char* const kArchiverNames[TArchiverDefinition::kCount] = {
    "ZIP", "RAR", "LHARC", "ARJ", "ACE", "HA", "GZIP", "TAR", "7ZIP", "BZIP2",
};

// Extract, ExtractListfileSwitch, Compress, CompressListfileSwitch, Delete,
// CompressDirSpec, ExtractDirSpec. The directory specs hold a real backslash.
// The lha commands take Unix-style commands: a "/s" after them would be read
// as the archive's name; "f" extracts without asking about existing files.
const char* const kArchiverDefaults[TArchiverDefinition::kCount][7] = {
    {"unzip --z", "", "zip -r", "-@ < ", "zip -d", "! !\\*", "!\\*"},
    {"rar x -std", "@", "rar a -std -r", "@", "rar d -std -r", "!\\*", "!\\*"},
    {"lha xf", "", "lha a", "", "lha d", "!\\*", "!\\*"},
    {"arj x", "!", "arj a -r", "!", "arj d", "!\\*.*", "!\\*.*"},
    {"unace x", "@", "unace a -r", "@", "unace d", "!", "!"},
    {"ha x", "", "ha ar", "", "ha d", "!\\*", "!\\*"},
    {"gzip -dc %a > %f", "", "gzip -c %f > %a", "", "", "", ""},
    {"tar -xf", "--files-from=", "tar -rf", "--files-from=", "tar --delete -f", "!", "!"},
    {"7z x", "@", "7z a", "@", "7z d", "!", "!"},
    {"bzip2 -dc %a > %f", "", "bzip2 -c %f > %a", "", "", "", ""},
};

} // namespace

TArchiverDefinition TArchiverDefinition::defaults(int type) {
    TArchiverDefinition d;
    // An out-of-range type yields an all-empty definition with unixPaths false, rather than
    // reading outside the table.
    if (type < 0 || type >= kCount) return d;
    const char* const* row = kArchiverDefaults[type];
    d.Extract = row[0];
    d.ExtractListfileSwitch = row[1];
    d.Compress = row[2];
    d.CompressListfileSwitch = row[3];
    d.Delete = row[4];
    d.CompressDirSpec = row[5];
    d.ExtractDirSpec = row[6];
    // Only TAR gets unixPaths; every other archiver keeps backslashes in its member and base
    // paths.
    d.unixPaths = type == kTar;
    return d;
}

const char* TArchiverDefinition::name(int type) {
    // An out-of-range type gives an empty name instead of indexing outside kArchiverNames.
    return type >= 0 && type < kCount ? kArchiverNames[type] : "";
}

Settings::Settings()
    : Background(L"gnome-terminal -x ! &"), CaseMod("ll"), CMPMask(L"*"), Editor2(L"editor"),
      FontFamily("DejaVu Sans Mono"), LeftFilter(L"*"), RightFilter(L"*"), Viewer2(L"pager") {
    for (int i = 0; i < TArchiverDefinition::kCount; ++i)
        Archivers[i] = TArchiverDefinition::defaults(i);
}

// A function-local static is built on its first call, so any caller, even one early in start-up,
// gets a constructed object holding the defaults.
Settings& settings() {
    static Settings instance;
    return instance;
}

// The toolkit reads its own copies, not these fields, so this must be called again after Shadows,
// ScrollDelay or PMClip change.
void Settings::applyToToolkit() const {
    Win::setShadows(Shadows);
    ListBoxBase::setScrollDelay(ScrollDelay);
    Clipboard::program().setUseDesktop(PMClip);
}
