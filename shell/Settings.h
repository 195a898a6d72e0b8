#pragma once

#include "foundation/Estring.h"
#include "foundation/Westring.h"

#include <cstdint>
#include <vector>

// One pattern -> value rule of an association or colour list. The pattern is a
// filter expression (FilterExpression); the value is a command line or, for
// the colour lists, a text of colour words. Lists keep the order of the
// configuration file and the first matching rule wins.
struct TAssociation {
    Westring pattern;
    Westring value;
};
using AssociationList = std::vector<TAssociation>;

// The command templates of one external archiver, all 8-bit text as they
// stand in the configuration file.
struct TArchiverDefinition {
    // Archiver numbers, in the order of the archive types.
    enum Type { kZip, kRar, kLharc, kArj, kAce, kHa, kGzip, kTar, kSevenZip, kBzip2, kCount };

    Estring Extract;
    Estring ExtractListfileSwitch;
    Estring Compress;
    Estring CompressListfileSwitch;
    Estring Delete; // empty: deleting members is not supported
    Estring CompressDirSpec;
    Estring ExtractDirSpec;
    bool unixPaths = false; // "\" becomes "/" in member and base paths (TAR only)

    // The built-in definition of archiver `type` (0 .. kCount-1).
    static TArchiverDefinition defaults(int type);
    // "ZIP", "RAR", "LHARC", "ARJ", "ACE", "HA", "GZIP", "TAR", "7ZIP", "BZIP2".
    static const char* name(int type);
};

// Every user setting of the program, with its start value. There is one
// process-wide instance, settings(), owned by start-up and read directly by
// every subsystem on the application thread (no locking: no other thread may
// read it). Field names are the keys of the configuration file.
//
// The configuration file (ConfigFile) loads and saves it; the dialogs edit it
// in place. A new Settings holds exactly the defaults.
class Settings {
public:
    static constexpr int kStoredPathCount = 10;

    // Panel sort orders as written in the file: 0 name .. 4 unsorted, 5..8 the
    // first four reversed.
    enum SortOrder { kSortName, kSortExtension, kSortTime, kSortSize, kSortUnsorted };
    // Panel display styles; kStyleTree is kept by the panels only.
    enum PanelStyle {
        kStyleBrief,
        kStyleFull,
        kStyleWide,
        kStyleBriefWide,
        kStyleUnix,
        kStyleTree
    };
    // Panel content.
    enum PanelType { kTypeFiles, kTypeInfo };

    Settings();

    // Puts every field, list and archiver definition back to its default.
    void reset() { *this = Settings(); }
    // The console and the dialog toolkit keep their own copies of a few
    // settings (they sit below this layer): hands the current values down.
    void applyToToolkit() const;

    // ---- general options, in the order of the file ----
    bool AutoIndent = false;
    bool AutoSave = false;
    Westring Background; // "gnome-terminal -x ! &"
    bool BriefWordRight = true;
    Westring CaseFilter;
    Estring CaseMod; // "ll"
    bool CaseModRecurse = false;
    bool CaseModDirs = true;
    bool CaseModFiles = true;
    bool Clock = false;
    char CmdChar = '!';
    bool CMPContents = false;
    Westring CMPMask; // "*"
    int CMPSize = 0;
    int CMPTime = 1;
    bool CMPUnmatched = true;
    int CodePage = 0;
    int Confirmations = 0;
    bool ConsoleScrollback = true;
    bool CtrlRDriveChng = false;
    bool DisableInvert = false;
    bool EscPanelSwitch = false;
    Westring Editor;  // empty: the internal editor
    Westring Editor2; // "editor"
    bool ExpandedTrees = true;
    bool FFRootSearch = true;
    bool FFRecurse = true;
    bool FFCase = false;
    bool FFWholeWord = false;
    bool FFMultiDrive = false;
    Estring FFDriveList;
    Estring FontFamily; // "DejaVu Sans Mono"
    int FontSize = 12;
    bool FullScreen = true;
    bool Hidden = false;
    int IndentWidth = 1;
    bool KeepExtVisible = true;
    Westring Left;
    Westring Right;
    Westring LeftFilter;  // "*"
    Westring RightFilter; // "*"
    int LeftSort = kSortName;
    int RightSort = kSortName;
    int LeftStyle = kStyleFull;
    int RightStyle = kStyleFull;
    bool LeftShowing = true;
    bool RightShowing = true;
    int LeftType = kTypeFiles;
    int RightType = kTypeFiles;
    int Lines = 0;   // 0: the window's own size
    int Columns = 0; // 0: the window's own size
    int MaxHist = 500;
    int MouSpeed = 8; // 1..1000
    bool NumLock = false;
    bool OverStrike = false;
    Westring PathAppend;
    bool PathPrompt = true;
    bool PMClip = true;
    bool RetainCount = false;
    bool AutoRefresh = true; // panels follow changes made by other programs
    int Saver = 0;
    int ScrollDelay = 0; // milliseconds
    bool Shadows = true;
    bool SizeCountPause = false;
    char StartupSide = 'L';
    bool StickyAlt = true;
    int TabWidth = 8; // 1..8
    bool TagDirs = false;
    int16_t TimeMode = 12; // 12 or 24
    bool ThousandSep = false;
    Estring TranslateCP;
    Westring TreeDir;
    Westring Viewer;  // empty: the internal viewer
    Westring Viewer2; // "pager"
    bool ViewerWrap = true;
    bool WaitDOS = false;
    // The "Colours" option is the live colour array of the console
    // (console/ColourClasses.h), which the configuration file reads and writes.

    // Stored paths d0 .. d9; empty when unused.
    Westring StoredPaths[kStoredPathCount];

    // Association and colour lists ([Associations], [Viewer Associations],
    // [Editor Associations], [Colours], [Directory Colours]).
    AssociationList Associations;
    AssociationList ViewerAssociations;
    AssociationList EditorAssociations;
    AssociationList FileColours;
    AssociationList DirectoryColours;

    // Indexed by TArchiverDefinition::Type.
    TArchiverDefinition Archivers[TArchiverDefinition::kCount];
};

// The process-wide settings.
Settings& settings();
