#pragma once

#include "foundation/Westring.h"

class TPanel;
struct entry;

enum class TagMode : int { Untag = -1, Toggle = 0, Tag = 1 };
// Whether group commands reach directories.
enum class WithDirectories : bool { No = false, Yes = true };

// Tagging of panel entries and the group commands built on it. The ".."
// entry and the entries of tree and information panels are never tagged.
class PanelTagging {
public:
    // Tags, untags or toggles one entry; false when it cannot be tagged.
    static bool tag(TPanel& panel, int index, TagMode mode);
    static bool taggable(const TPanel& panel, const entry& e);

    // Tags (sign > 0) or untags every entry whose name matches the filter
    // expression; directories only with `directories`. Returns EINVAL for an
    // expression with a syntax error (nothing changes), else 0.
    static int selectGroup(TPanel& panel, int sign, const Westring& expression,
                           WithDirectories directories);
    // Select all (sign > 0), unselect all (sign < 0). With `shift` the
    // "TagDirs" setting is inverted for this call.
    static void selectAll(TPanel& panel, int sign, bool shift);
    static void invert(TPanel& panel, bool shift);
    // Every tag goes back to the state saved in previousTag.
    static void restore(TPanel& panel);
    // Saves every tag into previousTag (before a command changes the tags).
    static void saveTags(TPanel& panel);

    // "descript.ion" and the two system names that selecting never tags.
    static bool isProtectedName(const wchar_t* name);
};
