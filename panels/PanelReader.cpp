/*
 * Refreshes a panel's entries from its directory or archive. read() loops over these steps:
 * prepare decides whether a scan is needed and may fill a tree panel from its tree; keepTags sets
 * aside tagged entries when the directory is unchanged; scan pulls entries through EntrySource and
 * filters them with EntryIntake; then ".." is put first, the entries are sorted, tags are restored
 * and finish places the cursor. When a directory cannot be read, scan moves panel.path to another
 * directory and sets reread, and the loop reads again. The refreshInfo and afterEachEntry hooks
 * and the default feedback are statics set from outside.
 */
#include "panels/PanelReader.h"

#include "foundation/CaseTable.h"
#include "panels/CTreeSet.h"
#include "panels/DirReadFeedback.h"
#include "panels/DirReadWorker.h"
#include "panels/DirScanner.h"
#include "panels/EntrySort.h"
#include "panels/EntryStore.h"
#include "panels/PanelGeometry.h"
#include "panels/WaitInterrupt.h"
#include "panels/TPanel.h"
#include "shell/FilterExpression.h"
#include "shell/Settings.h"

#include <algorithm>
#include <memory>
#include <vector>
#include <cerrno>
#include <ctime>
#include <cwchar>
#include <cwctype>
#include <string_view>
#include <unordered_map>

// Both hooks stay null until set, and they are called only when non-null.
void (*PanelReader::refreshInfo)(TPanel& panel) = nullptr;
void (*PanelReader::afterEachEntry)(int count) = nullptr;

namespace {

// When null, defaultFeedback returns the quiet feedback.
DirReadFeedback* s_feedback = nullptr;

// Decides which entries of a directory a panel keeps.
class EntryIntake {
public:
    EntryIntake(const TPanel& panel, bool caseConvert)
        : m_root(panel.isRoot()), m_hidden(settings().Hidden), m_caseConvert(caseConvert),
          m_now(std::time(nullptr)) {
        const Westring& text = panel.filter;
        // An empty filter, "*" or a pattern that fails to compile all keep every file.
        m_filterAll = text.empty() || text.sameAs(L"*") || m_filter.compile(text) != 0;
    }

    // True when e stays in the panel; adds what it must to the totals and
    // the name list on the way.
    bool keep(TPanel& panel, entry& e, bool& parentMet) {
        const wchar_t* name = e.name();
        // "." is always dropped. ".." is dropped at the root; elsewhere it is kept with the parent
        // class.
        if (name[0] == L'.' && name[1] == 0) return false;
        if (e.isParent()) {
            if (m_root) return false;
            parentMet = true;
            e.sortClass = kClassParent;
            return true;
        }
        // The totals and directory names are taken before the hidden and filter checks, so they
        // include entries the panel does not show.
        if (!e.isDirectory()) filesTotal += e.size;
        if (e.isDirectory()) panel.directoryNames.insert(new Westring(name));
        if (e.isHidden() && !m_hidden) return false;
        // Directories bypass the file filter.
        if (!e.isDirectory() && !passesFilter(e)) return false;
        classify(e);
        return true;
    }

    uint64_t filesTotal = 0;

private:
    bool passesFilter(const entry& e) const {
        if (m_filterAll) return true;
        return m_filter.matches(e.filterView(), m_now);
    }

    void classify(entry& e) const {
        e.sortClass = e.isDirectory() ? kClassDirectory : e.isHidden() ? kClassHidden : kClassFile;
        if (!m_caseConvert) return;
        // Directories go to upper case through CaseTable and files to lower case, so a file
        // "ReadMe.TXT" becomes "readme.txt".
        for (wchar_t* c = e.name(); *c; ++c)
            *c = e.isDirectory() ? CaseTable::upper(*c) : wchar_t(std::towlower(wint_t(*c)));
    }

    bool m_root;
    bool m_hidden;
    bool m_caseConvert;
    bool m_filterAll = true;
    time_t m_now;
    FilterExpression m_filter;
};

bool caseFilterApplies(const TPanel& panel) {
    if (panel.fileSystemType.empty() || settings().CaseFilter.empty()) return false;
    Westring list = settings().CaseFilter;
    Westring type = panel.fileSystemType;
    // A case-insensitive substring test, so a type that is part of a longer listed name also
    // matches.
    return list.toUpper().find(type.toUpper()) >= 0;
}

void applyKnownSize(TPanel& panel, entry& e) {
    // Only with RetainCount set and a tree known, and only for real directories, not "..".
    if (!settings().RetainCount || !panel.tree || !e.isDirectory() || e.isParent()) return;
    Westring full = panel.path;
    if (!panel.isRoot()) full += L'/';
    full += e.name();
    uint64_t size = 0;
    if (panel.tree->knownSize(full, size)) {
        e.size = size;
        e.sizeKnown = 1;
    }
}

} // namespace

namespace {

// Feedback for reads with nobody to show them to (benchmarks, tools): no
// window, no Break key, errors only stored in the panel.
class QuietFeedback : public DirReadFeedback {
public:
    // None of these calls does anything, and breakRequested always answers false.
    void start(const volatile int*) override {}
    void stop() override {}
    void armBreak() override {}
    void disarmBreak() override {}
    bool breakRequested() override { return false; }
    void showError(const Westring&, int) override {}
};

} // namespace

DirReadFeedback& PanelReader::defaultFeedback() {
    // Built once on first call and shared by every later call.
    static QuietFeedback quiet;
    return s_feedback ? *s_feedback : quiet;
}

void PanelReader::setDefaultFeedback(DirReadFeedback* feedback) {
    s_feedback = feedback;
}

Westring PanelReader::parentOf(const Westring& path) {
    // "/a/b" gives "/a"; "/a" (slash at 0) and a name without a slash both give "/".
    int slash = path.findLast(L'/');
    if (slash <= 0) return Westring(L"/");
    return path.left(slash);
}

void PanelReader::lookupMount(const Westring& path, Westring& type, Westring& mountPath) {
    static CMountPointList mounts;
    static bool loaded = false;
    // The mount list is read once and read again whenever it reports a change. After a failed
    // read, both outputs come back empty.
    if (!loaded || mounts.changed()) loaded = mounts.read(true);
    const TMountPoint* mount = loaded ? mounts.longestMount(path) : nullptr;
    // The longest mount containing the path wins, and its type is cut to 20 characters.
    type = mount ? mount->type.left(20) : Westring();
    mountPath = mount ? mount->mountPoint : Westring();
}

void PanelReader::read(TPanel& panel) {
    read(panel, defaultFeedback());
}

bool PanelReader::prepare(TPanel& panel) {
    // A hidden or information panel only records that it needs a read later.
    if (!panel.visible || panel.kind == kPanelInfo) {
        panel.reread = true;
        return false;
    }
    panel.reread = false;
    panel.redraw = true;
    // An archive that no longer validates the path is dropped, and the path is then read as a
    // plain directory.
    if (panel.archive && !panel.archive->validate(panel.path)) panel.archive.reset();
    panel.taggedCount = 0;
    panel.taggedSize = 0;
    panel.readError = 0;
    // The mount is looked up only for absolute paths outside archives.
    if (!panel.archive && panel.path[0] == L'/')
        lookupMount(panel.path, panel.fileSystemType, panel.mountPath);
    if (panel.style == Settings::kStyleTree && !panel.archive && !panel.tree)
        CTreeSet::instance().get(panel);
    // A tree-style panel with a tree is filled from it, and no scan follows.
    if (panel.style == Settings::kStyleTree && panel.tree) {
        panel.tree->readInto(panel);
        return false;
    }
    // Directory sizes found earlier are shown once a tree is known.
    if (settings().RetainCount && !panel.tree && !panel.archive)
        panel.tree = CTreeSet::instance().loadedOrNull();
    return true;
}

void PanelReader::keepTags(TPanel& panel, EntryStore& kept, Westring& cursorName) {
    // For a different directory nothing carries over: every old entry is freed.
    if (!panel.path.sameAs(panel.lastReadPath)) {
        panel.freeEntries();
        return;
    }
    if (entry* e = panel.current()) cursorName = e->name();
    // Entries whose tag an operation took away but remembered (copy, move)
    // are kept too, so "restore selection" still works after the re-read
    // that every such operation asks for.
    for (int i = 0; i < panel.count; ++i) {
        if (panel.entries[i]->tagged || panel.entries[i]->previousTag)
            kept.append(panel.entries[i]);
        else
            delete panel.entries[i];
    }
    panel.releaseEntries();
}

void PanelReader::read(TPanel& panel, DirReadFeedback& feedback) {
    // After a move to the parent the cursor goes to the entry that could not
    // be read, as on any way up.
    Westring leftName;
    for (;;) {
        if (!prepare(panel)) return;
        EntryStore kept;
        // leftName is the cursor target unless keepTags replaces it with the current entry's name.
        Westring cursorName = leftName;
        keepTags(panel, kept, cursorName);
        panel.count = 0;
        panel.directoryNames.clear();
        panel.linkTargets.clear();
        uint64_t filesTotal = 0;
        if (!scan(panel, feedback, filesTotal)) {
            // Without reread, the panel stays as it is: an error was stored, or nothing changed
            // after Break.
            if (!panel.reread) return;
            // Moved to the parent: read that instead.
            leftName = panel.previousPath.substr(panel.previousPath.findLast(L'/') + 1);
            continue;
        }
        addParentEntry(panel);
        EntrySort::sort(panel.entries, panel.count, panel.sortOrder);
        restoreTags(panel, kept);
        finish(panel, filesTotal, cursorName);
        return;
    }
}

namespace {

// Where a read's entries come from: an archive's listing on this thread, or
// the directory through a worker thread that is waited for only while Break
// and Esc are not pressed.
class EntrySource {
public:
    EntrySource(TPanel& panel, DirReadFeedback& feedback) : m_panel(panel), m_interrupt(feedback) {}

    // 0 with the first entry, kScanEnd, an errno value or kBroken.
    int open(entry*& e) {
        if (m_panel.archive) return m_panel.archive->open(m_panel.path, e);
        m_worker = std::make_unique<DirReadWorker>(m_panel.path);
        int code;
        // A negative openCode means the worker has not opened yet; it is polled every 20 ms until
        // then or until an interrupt.
        while ((code = m_worker->openCode()) < 0) {
            if (m_interrupt.requested()) return kBroken;
            m_worker->wait(kPollMs);
        }
        return code != 0 ? code : next(e);
    }

    int next(entry*& e) {
        if (m_panel.archive) return m_panel.archive->next(e);
        while (m_taken == m_batch.size()) {
            m_batch.clear();
            m_taken = 0;
            // finished is read before take, so entries the worker adds in between are still taken
            // before an empty batch is treated as the end.
            bool finished = m_worker->finished();
            m_worker->take(m_batch);
            if (!m_batch.empty()) break;
            if (finished) return kScanEnd;
            if (m_interrupt.requested()) return kBroken;
            m_worker->wait(kPollMs);
        }
        e = m_batch[m_taken++];
        return 0;
    }

    void close() {
        if (m_panel.archive) m_panel.archive->close();
        // Entries taken from the worker but never handed out are deleted here.
        for (; m_taken < m_batch.size(); ++m_taken)
            delete m_batch[m_taken];
        m_worker.reset();
    }

    static constexpr int kBroken = -2;

private:
    static constexpr int kPollMs = 20;

    TPanel& m_panel;
    WaitInterrupt m_interrupt;
    std::unique_ptr<DirReadWorker> m_worker;
    std::vector<entry*> m_batch;
    size_t m_taken = 0;
};

} // namespace

bool PanelReader::scan(TPanel& panel, DirReadFeedback& feedback, uint64_t& filesTotal) {
    feedback.start(&panel.count);
    feedback.armBreak();
    EntrySource source(panel, feedback);
    entry* e = nullptr;
    int code = source.open(e);
    // Break before anything opened leaves the panel through leaveUnread.
    if (code == EntrySource::kBroken) return leaveUnread(panel, feedback);
    // A missing directory outside archives and below the root leads to its parent. ENOENT
    // elsewhere falls through as an empty listing, since the loop below needs code 0.
    if (code == ENOENT && !panel.archive && !panel.isRoot()) {
        feedback.disarmBreak();
        feedback.stop();
        leaveMissing(panel);
        return false;
    }
    if (code != 0 && code != kScanEnd && code != ENOENT) {
        feedback.disarmBreak();
        feedback.stop();
        return handleError(panel, feedback, code);
    }
    // lastReadPath is set only once the open has succeeded.
    panel.lastReadPath = panel.path;
    EntryIntake intake(panel, caseFilterApplies(panel));
    bool parentMet = false;
    while (code == 0 && e) {
        if (intake.keep(panel, *e, parentMet)) {
            applyKnownSize(panel, *e);
            panel.append(e);
        } else {
            delete e;
        }
        if (afterEachEntry) afterEachEntry(panel.count);
        // Break during the listing keeps what was read so far and still counts as success.
        if (feedback.breakRequested()) break;
        code = source.next(e);
    }
    source.close();
    feedback.disarmBreak();
    feedback.stop();
    filesTotal = intake.filesTotal;
    return true;
}

bool PanelReader::leaveUnread(TPanel& panel, DirReadFeedback& feedback) {
    feedback.disarmBreak();
    feedback.stop();
    // Nothing came before Break: back to the directory shown before, with
    // the cursor on the one that did not answer.
    Westring before = panel.lastReadPath;
    // It returns to the last directory read, or to the parent when none differs. With lastReadPath
    // "/home" and path "/mnt/net", the path goes back to "/home" with reread set. At "/" the
    // parent is the same path, so nothing is read again.
    if (before.empty() || before.sameAs(panel.path)) before = parentOf(panel.path);
    panel.previousPath = panel.path;
    panel.path = before;
    panel.top = panel.cursorRow = 0;
    panel.reread = !before.sameAs(panel.previousPath);
    return false;
}

void PanelReader::leaveMissing(TPanel& panel) {
    panel.notice = Westring(L"Directory no longer exists: ") + panel.path;
    // Clearing lastReadPath makes keepTags free the old entries on the next read.
    panel.lastReadPath.clear();
    panel.previousPath = panel.path;
    panel.path = parentOf(panel.path);
    panel.top = panel.cursorRow = 0;
    panel.reread = panel.redraw = true;
}

bool PanelReader::handleError(TPanel& panel, DirReadFeedback& feedback, int code) {
    panel.lastReadPath.clear();
    // These errors below the root move to the parent and read it. Other errors keep the path,
    // store readError and report everything but kScanNoDisk.
    if ((code == ENOTDIR || code == ENAMETOOLONG || code == EACCES) && !panel.isRoot()) {
        feedback.showError(panel.path, code);
        panel.previousPath = panel.path;
        panel.path = parentOf(panel.path);
        panel.top = panel.cursorRow = 0;
        panel.reread = true;
        return false;
    }
    if (code != kScanNoDisk) feedback.showError(panel.path, code);
    panel.readError = code;
    panel.top = panel.cursorRow = 0;
    return false;
}

void PanelReader::addParentEntry(TPanel& panel) {
    if (panel.isRoot()) return;
    // An existing ".." is rotated to the front, keeping the order of the others.
    for (int i = 0; i < panel.count; ++i) {
        if (panel.entries[i]->sortClass != kClassParent) continue;
        // ".." leads even when the panel keeps directory order.
        std::rotate(panel.entries, panel.entries + i, panel.entries + i + 1);
        return;
    }
    // Otherwise a ".." is created, appended and rotated from the end to the front.
    entry* parent = entry::create(L"..", 2);
    parent->attributes = kEntryDirectory;
    parent->sortClass = kClassParent;
    parent->date = 0xFFFF;
    panel.append(parent);
    std::rotate(panel.entries, panel.entries + panel.count - 1, panel.entries + panel.count);
}

void PanelReader::restoreTags(TPanel& panel, EntryStore& kept) {
    if (kept.count() == 0) return;
    // The few kept entries go into a hash table and every new entry is
    // looked up there once: cheaper than sorting a copy of a large new list.
    std::unordered_map<std::wstring_view, const entry*> byName;
    byName.reserve(size_t(kept.count()));
    for (int i = 0; i < kept.count(); ++i) {
        const entry* old = kept.peek(i);
        byName.emplace(std::wstring_view(old->name()), old);
    }
    for (int i = 0; i < panel.count; ++i) {
        entry* e = panel.entries[i];
        auto found = byName.find(std::wstring_view(e->name()));
        if (found == byName.end()) continue;
        e->tagged = found->second->tagged;
        e->previousTag = found->second->previousTag;
    }
    panel.recountTags();
}

void PanelReader::finish(TPanel& panel, uint64_t filesTotal, const Westring& cursorName) {
    // An opposite tree panel showing the same directory is refreshed to match.
    if (panel.other && panel.other->visible && panel.other->style == Settings::kStyleTree &&
        panel.other->tree && panel.other->path.sameAs(panel.path))
        panel.other->tree->refresh(*panel.other, panel.path);
    if (panel.tree) panel.tree->storeTotal(panel.path, filesTotal);
    if (panel.other && panel.other->visible && panel.other->kind == kPanelInfo && refreshInfo)
        refreshInfo(*panel.other);
    int page = PanelGeometry::pageSize(panel.style);
    // When the name is found within the current page, only the row moves. With page 20, top 40 and
    // index 45, cursorRow becomes 5.
    int index = cursorName.empty() ? -1 : panel.indexOf(cursorName.c_str());
    if (index < 0) {
        // A name that is gone keeps the cursor near its old index. Having no name puts the cursor
        // on the first entry.
        if (!cursorName.empty()) {
            // Clamp to the new count and stay near the old place.
            panel.placeCursor(panel.top + panel.cursorRow, page);
            return;
        }
        panel.top = panel.cursorRow = 0;
        return;
    }
    if (panel.top >= panel.count) panel.top = 0;
    if (index >= panel.top && index < panel.top + page)
        panel.cursorRow = index - panel.top;
    else
        panel.placeCursor(index, page);
}
