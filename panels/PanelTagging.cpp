/*
 * Tags and untags panel entries one at a time or in groups, and keeps the panel's tagged count and
 * tagged byte total in step through one helper. Group commands skip entries that taggable rejects,
 * and commands that tag also skip the protected names. selectGroup picks entries by a compiled
 * filter expression, while selectAll and invert pick them by the directory rule. saveTags copies
 * each tag into previousTag so that restore can put the tags back later.
 */
#include "panels/PanelTagging.h"

#include "panels/TPanel.h"
#include "shell/FilterExpression.h"
#include "shell/Settings.h"

#include <cerrno>
#include <ctime>
#include <cwchar>

namespace {

void setTag(TPanel& panel, entry& e, bool on) {
    // Returning early when nothing changes keeps an entry from being counted twice; tagging an
    // already tagged 100-byte file leaves taggedSize as it was.
    if (bool(e.tagged) == on) return;
    e.tagged = on;
    panel.taggedCount += on ? 1 : -1;
    if (on)
        panel.taggedSize += e.size;
    else
        panel.taggedSize -= e.size;
    panel.redraw = true;
}

bool directoriesIncluded(int sign, bool shift) {
    // Untagging always reaches directories. For tagging, shift flips TagDirs: with TagDirs on and
    // shift off directories are included, and with both on they are not.
    if (sign < 0) return true;
    return settings().TagDirs != shift;
}

} // namespace

bool PanelTagging::isProtectedName(const wchar_t* name) {
    return wcscasecmp(name, L"descript.ion") == 0 || wcscasecmp(name, L"EA DATA. SF") == 0 ||
           wcscasecmp(name, L"WP ROOT. SF") == 0;
}

bool PanelTagging::taggable(const TPanel& panel, const entry& e) {
    // Information panels and tree-style panels have no taggable entries at all.
    if (panel.kind != kPanelFiles || panel.style == Settings::kStyleTree) return false;
    return !e.isParent();
}

bool PanelTagging::tag(TPanel& panel, int index, TagMode mode) {
    if (index < 0 || index >= panel.count) return false;
    entry& e = *panel.entries[index];
    if (!taggable(panel, e)) return false;
    // Toggle tags an untagged entry and untags a tagged one.
    bool on = mode == TagMode::Tag || (mode == TagMode::Toggle && !e.tagged);
    setTag(panel, e, on);
    return true;
}

int PanelTagging::selectGroup(TPanel& panel, int sign, const Westring& expression,
                              WithDirectories directories) {
    FilterExpression filter;
    // A failed compile returns before the loop, so no tag changes.
    if (filter.compile(expression) != 0) return EINVAL;
    // The clock is read once, so every entry is matched against the same time.
    time_t now = std::time(nullptr);
    for (int i = 0; i < panel.count; ++i) {
        entry& e = *panel.entries[i];
        if (!taggable(panel, e)) continue;
        if (e.isDirectory() && directories == WithDirectories::No) continue;
        // Protected names are skipped only when tagging; untagging still clears them.
        if (sign > 0 && isProtectedName(e.name())) continue;
        if (filter.matches(e.filterView(), now)) setTag(panel, e, sign > 0);
    }
    return 0;
}

void PanelTagging::selectAll(TPanel& panel, int sign, bool shift) {
    bool dirs = directoriesIncluded(sign, shift);
    for (int i = 0; i < panel.count; ++i) {
        entry& e = *panel.entries[i];
        if (!taggable(panel, e) || (e.isDirectory() && !dirs)) continue;
        if (sign > 0 && isProtectedName(e.name())) continue;
        setTag(panel, e, sign > 0);
    }
}

void PanelTagging::invert(TPanel& panel, bool shift) {
    // Invert applies the tagging rule (sign 1) when deciding whether directories take part.
    bool dirs = directoriesIncluded(1, shift);
    for (int i = 0; i < panel.count; ++i) {
        entry& e = *panel.entries[i];
        if (!taggable(panel, e) || (e.isDirectory() && !dirs)) continue;
        // An untagged protected name would become tagged, so it is left alone; a tagged one can
        // still be untagged.
        if (!e.tagged && isProtectedName(e.name())) continue;
        setTag(panel, e, !e.tagged);
    }
}

void PanelTagging::restore(TPanel& panel) {
    for (int i = 0; i < panel.count; ++i) {
        entry& e = *panel.entries[i];
        // setTag keeps the counts right, so a restore costs nothing for entries that already match
        // previousTag.
        if (taggable(panel, e)) setTag(panel, e, e.previousTag);
    }
}

void PanelTagging::saveTags(TPanel& panel) {
    // Every entry is copied, untaggable ones included; the tagged count and size are not touched.
    for (int i = 0; i < panel.count; ++i)
        panel.entries[i]->previousTag = panel.entries[i]->tagged;
}
