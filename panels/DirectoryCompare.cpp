/*
 * Tags, in both panels, the files that differ between them. run() first tags every qualifying file
 * of the other panel as unmatched, then maps the other panel's files by exact name and walks the
 * active panel: a file with no partner is tagged by the unmatched rule, and a pair goes through
 * comparePair(). Pairs that only their contents can settle wait in m_pending until
 * compareContents() reads them all in one call. A cancel there clears every tag of both panels,
 * and both panels recount their tags either way.
 */
#include "panels/DirectoryCompare.h"

#include "foundation/PathName.h"
#include "foundation/Wildcard.h"
#include "panels/FileContentCompare.h"
#include "panels/TPanel.h"
#include "shell/Settings.h"

#include <cwchar>
#include <string_view>
#include <unordered_map>

namespace {

// tagUnmatchedInOther() never tags these names, compared case-insensitively.
bool isSystemName(const wchar_t* name) {
    return wcscasecmp(name, L"EA DATA. SF") == 0 || wcscasecmp(name, L"WP ROOT. SF") == 0;
}

} // namespace

DirectoryCompare::DirectoryCompare(TPanel& active, TPanel& other, const CompareOptions& options,
                                   FileContentCompare& contents)
    : m_active(active), m_other(other), m_options(options), m_contents(contents) {}

bool DirectoryCompare::comparable(const TPanel& active, const TPanel& other) {
    for (const TPanel* panel : {&active, &other})
        if (!panel->visible || panel->kind != kPanelFiles || panel->style == Settings::kStyleTree ||
            panel->count == 0)
            return false;
    return true;
}

uint32_t DirectoryCompare::packedTime(const entry& e) {
    return uint32_t(e.date) << 16 | e.time;
}

// An empty mask limits nothing.
bool DirectoryCompare::matchesMask(const entry& e) const {
    return m_options.mask.empty() || Wildcard::match(m_options.mask.c_str(), e.name());
}

void DirectoryCompare::clearTags(TPanel& panel) {
    for (int i = 0; i < panel.count; ++i)
        panel.entries[i]->tagged = 0;
}

void DirectoryCompare::tagUnmatchedInOther() {
    for (int i = 0; i < m_other.count; ++i) {
        entry& e = *m_other.entries[i];
        e.tagged =
            m_options.unmatched && !e.isDirectory() && !isSystemName(e.name()) && matchesMask(e);
    }
}

void DirectoryCompare::decideByDate(const entry& a, const entry& b, bool& tagA, bool& tagB) const {
    // Signed 64-bit differences, so an older file gives a negative value rather than wrapping. One
    // unit of the low half is two seconds within a minute: 10 s packs to 5 and 14 s to 7, a gap of
    // 2. kNewer and kOlder tag that gap (over 1), but kDateDifferent does not (over 2).
    const int64_t ta = packedTime(a), tb = packedTime(b);
    switch (m_options.dateMode) {
    case CompareOptions::kNewer:
        tagA = ta - tb > 1;
        tagB = tb - ta > 1;
        break;
    case CompareOptions::kOlder:
        tagA = tb - ta > 1;
        tagB = ta - tb > 1;
        break;
    case CompareOptions::kDateDifferent:
        tagA = tagB = (ta > tb ? ta - tb : tb - ta) > 2;
        break;
    default:
        break;
    }
}

void DirectoryCompare::decideBySize(const entry& a, const entry& b, bool& tagA, bool& tagB) const {
    switch (m_options.sizeMode) {
    case CompareOptions::kLarger:
        tagA = tagA || a.size > b.size;
        tagB = tagB || b.size > a.size;
        break;
    case CompareOptions::kSmaller:
        tagA = tagA || a.size < b.size;
        // kSmaller tags the smaller side, so b is tagged when a is larger.
        tagB = tagB || a.size > b.size;
        break;
    case CompareOptions::kSizeDifferent:
        if (a.size != b.size) tagA = tagB = true;
        break;
    default:
        break;
    }
}

// Tags a pair by the rules; a pair whose contents decide is left for
// compareContents().
void DirectoryCompare::comparePair(entry& a, entry& b) {
    // Clears the unmatched tag that tagUnmatchedInOther() may have put on b; a paired file is
    // tagged only by the rules below.
    a.tagged = b.tagged = 0;
    bool tagA = false, tagB = false;
    decideByDate(a, b, tagA, tagB);
    decideBySize(a, b, tagA, tagB);
    // When both sides are already tagged, the contents cannot add anything. Otherwise files of
    // different size surely differ, and only equal sizes need reading.
    if (m_options.contents && !(tagA && tagB)) {
        if (a.size == b.size) {
            m_pending.push_back({&a, &b, tagA, tagB});
            return;
        }
        tagA = tagB = true;
    }
    tag(a, b, tagA, tagB);
}

void DirectoryCompare::tag(entry& a, entry& b, bool tagA, bool tagB) const {
    // The mask is applied last, so a file outside it is never tagged, whatever the rules decided.
    a.tagged = tagA && matchesMask(a);
    b.tagged = tagB && matchesMask(b);
}

// The pairs left for their contents, all read in one go; false when that
// was cancelled.
bool DirectoryCompare::compareContents() {
    std::vector<FileContentCompare::Pair> pairs;
    pairs.reserve(m_pending.size());
    for (const Pending& p : m_pending)
        pairs.push_back({PathName::withTrailingSeparator(m_active.path) + p.a->name(),
                         PathName::withTrailingSeparator(m_other.path) + p.b->name(), p.a->size});
    std::vector<bool> different;
    // On cancel no pair is tagged. Otherwise different[i] belongs to m_pending[i], since pairs was
    // built in the same order.
    if (!m_contents.compareAll(m_active.path, pairs, different)) return false;
    for (size_t i = 0; i < m_pending.size(); ++i) {
        const Pending& p = m_pending[i];
        tag(*p.a, *p.b, p.tagA || different[i], p.tagB || different[i]);
    }
    return true;
}

bool DirectoryCompare::run(TPanel& active, TPanel& other, const CompareOptions& options,
                           FileContentCompare& contents) {
    DirectoryCompare compare(active, other, options, contents);
    clearTags(active);
    compare.tagUnmatchedInOther();
    // Files of the other panel by exact name.
    std::unordered_map<std::wstring_view, entry*> files;
    files.reserve(size_t(other.count));
    // Keys are views into the entries' own names, valid while the entries live. With two files of
    // the same name, emplace keeps the first.
    for (int i = 0; i < other.count; ++i)
        if (!other.entries[i]->isDirectory())
            files.emplace(other.entries[i]->name(), other.entries[i]);
    for (int i = 0; i < active.count; ++i) {
        entry& a = *active.entries[i];
        // Directories and descript.ion (in any case) are never compared. The lookup itself is
        // exact, so names differing only in case count as unmatched.
        if (a.isDirectory() || wcscasecmp(a.name(), L"descript.ion") == 0) continue;
        const auto found = files.find(a.name());
        if (found == files.end())
            a.tagged = options.unmatched && compare.matchesMask(a);
        else
            compare.comparePair(a, *found->second);
    }
    const bool completed = compare.compareContents();
    if (!completed) {
        clearTags(active);
        clearTags(other);
    }
    active.recountTags();
    other.recountTags();
    return completed;
}
