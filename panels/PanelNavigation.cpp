/*
 * Moves a panel's cursor and changes its directory. Every cursor move goes through moveTo, which
 * clamps the index, scrolls and marks the panel for redraw. changeDirectory normalises the target
 * and checks it on a detached call that Break can abandon. It then records where the panel was,
 * reads the new directory and restores the cursor position on the way back up. EINTR is kept for
 * an abandoned call, so file system errors that are EINTR are reported as EIO.
 */
#include "panels/PanelNavigation.h"

#include "foundation/FileNameCodec.h"
#include "panels/ColumnLayout.h"
#include "panels/DetachedCall.h"
#include "panels/DirReadFeedback.h"
#include "panels/PanelGeometry.h"
#include "panels/PanelReader.h"
#include "panels/TPanel.h"
#include "panels/TreePanel.h"
#include "panels/WaitInterrupt.h"
#include "shell/Settings.h"

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace {

// Only visible panels that list files have a cursor to move.
bool movable(const TPanel& panel) {
    return panel.visible && panel.kind == kPanelFiles;
}

int pageOf(const TPanel& panel) {
    return PanelGeometry::pageSize(panel.style);
}

int checkDirectory(const Westring& path) {
    Estring bytes = FileNameCodec::toBytes(path);
    DIR* dir = opendir(bytes.c_str());
    // EINTR from the file system becomes EIO, because untilBreak returns EINTR only when the user
    // broke off the wait.
    if (!dir) return errno == EINTR ? EIO : errno;
    closedir(dir);
    return 0;
}

// Gives the first name of child below parent. For example, parent /usr and child /usr/lib/x give
// "lib".
Westring nameAfter(const Westring& parent, const Westring& child) {
    int start = parent.sameAs(L"/") ? 1 : parent.length() + 1;
    Westring rest = child.substr(start);
    int slash = rest.find(L'/');
    return slash < 0 ? rest : rest.left(slash);
}

bool isBelow(const Westring& parent, const Westring& path) {
    // Only strict descendants count. /usr is not below /usr, and /usrx is not below /usr, because
    // the character after the parent must be '/'.
    if (parent.sameAs(L"/")) return path.length() > 1 && path[0] == L'/';
    return path.length() > parent.length() + 1 && path.startsWith(parent.c_str()) &&
           path[parent.length()] == L'/';
}

} // namespace

bool PanelNavigation::moveTo(TPanel& panel, int index) {
    // An empty or immovable panel returns false. Otherwise the index is clamped to 0..count−1.
    if (!movable(panel) || panel.count <= 0) return false;
    panel.quickSearch.clear();
    if (index < 0) index = 0;
    if (index >= panel.count) index = panel.count - 1;
    int page = pageOf(panel);
    int top = panel.top;
    if (index < top) top = index;
    // Scrolls only as far as needed. For example, with a page of 19, top 0 and index 25, top
    // becomes 7 and cursorRow 18.
    if (index >= top + page) top = index - page + 1;
    if (top < 0) top = 0;
    bool moved = top != panel.top || index - top != panel.cursorRow;
    panel.top = top;
    panel.cursorRow = index - top;
    // Only raises the redraw flag, so a redraw already due from elsewhere is kept.
    panel.redraw = panel.redraw || moved;
    // A tree panel's directory is the one under its cursor, whichever way
    // the cursor got there (keys, wheel, clicks).
    if (moved && panel.style == Settings::kStyleTree) TreePanel::follow(panel);
    return moved;
}

bool PanelNavigation::moveCursor(TPanel& panel, int delta) {
    return moveTo(panel, panel.currentIndex() + delta);
}

bool PanelNavigation::pageUp(TPanel& panel) {
    return moveCursor(panel, -pageOf(panel));
}
bool PanelNavigation::pageDown(TPanel& panel) {
    return moveCursor(panel, pageOf(panel));
}
bool PanelNavigation::home(TPanel& panel) {
    return moveTo(panel, 0);
}
bool PanelNavigation::end(TPanel& panel) {
    return moveTo(panel, panel.count - 1);
}

bool PanelNavigation::left(TPanel& panel) {
    if (!ColumnLayout::columnsOfEntries(panel.style)) return false;
    return moveCursor(panel, -PanelGeometry::listHeight());
}

bool PanelNavigation::right(TPanel& panel) {
    if (!ColumnLayout::columnsOfEntries(panel.style)) return false;
    return moveCursor(panel, PanelGeometry::listHeight());
}

Westring PanelNavigation::normalise(const Westring& base, const Westring& target) {
    // Splits the path on '/' and drops empty parts and ".", while ".." removes the part before it.
    // At the root ".." is dropped. For example, base /usr/bin with target "../lib/./x" gives
    // /usr/lib/x.
    Westring full = target[0] == L'/' ? target : base + L"/" + target;
    std::vector<Westring> parts;
    int start = 0;
    int length = full.length();
    for (int i = 0; i <= length; ++i) {
        if (i < length && full[i] != L'/') continue;
        Westring part = full.substr(start, i - start);
        start = i + 1;
        if (part.empty() || part.sameAs(L".")) continue;
        if (part.sameAs(L"..")) {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    if (parts.empty()) return Westring(L"/");
    Westring result;
    for (const Westring& part : parts)
        result += Westring(L"/") + part;
    return result;
}

int PanelNavigation::untilBreak(std::function<int()> call, DirReadFeedback& feedback) {
    feedback.armBreak();
    WaitInterrupt interrupt(feedback);
    // If the user breaks off the wait, the call is left running and the result is EINTR.
    int result = DetachedCall::run(std::move(call), [&interrupt] { return interrupt.requested(); },
                                   EINTR);
    feedback.disarmBreak();
    return result;
}

int PanelNavigation::openable(const Westring& path, DirReadFeedback& feedback) {
    return untilBreak([path] { return checkDirectory(path); }, feedback);
}

int PanelNavigation::statDirectory(const Westring& path) {
    Estring bytes = FileNameCodec::toBytes(path);
    return untilBreak(
        [bytes] {
            struct stat st {};
            if (::stat(bytes.c_str(), &st) != 0) return errno == EINTR ? EIO : errno;
            return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
        },
        PanelReader::defaultFeedback());
}

int PanelNavigation::changeDirectory(TPanel& panel, const Westring& target) {
    return changeDirectory(panel, target, PanelReader::defaultFeedback());
}

int PanelNavigation::changeDirectory(TPanel& panel, const Westring& target,
                                     DirReadFeedback& feedback) {
    Westring newPath = normalise(panel.path, target);
    if (newPath.length() > TPanel::kMaxPath) {
        feedback.showError(newPath, ENAMETOOLONG);
        return ENAMETOOLONG;
    }
    // Inside an archive the path is not a real directory, so it is not checked on the file system.
    if (!panel.inArchive()) {
        int error = openable(newPath, feedback);
        // A broken-off check returns quietly; only real errors get an error box.
        if (error == EINTR) return error;
        if (error) {
            feedback.showError(newPath, error);
            return error;
        }
    }
    Westring oldPath = panel.path;
    // Going down stores the old directory's top row and cursor name, which restorePosition uses on
    // the way back up.
    if (isBelow(oldPath, newPath)) {
        auto* position = new TPanelPosition;
        position->path = oldPath;
        position->top = panel.top;
        if (entry* e = panel.current()) position->name = e->name();
        panel.positions.store(position);
    }
    panel.previousPath = oldPath;
    panel.path = newPath;
    panel.quickSearch.clear();
    panel.top = panel.cursorRow = 0;
    PanelReader::read(panel, feedback);
    // Going up places the cursor on the directory just left. For example, from /usr/lib/x to /usr,
    // the cursor goes onto "lib".
    if (isBelow(newPath, oldPath)) restorePosition(panel, nameAfter(newPath, oldPath));
    return 0;
}

void PanelNavigation::restorePosition(TPanel& panel, const Westring& leftName) {
    int page = pageOf(panel);
    const TPanelPosition* stored = panel.positions.lookup(panel.path);
    // The stored top row is reused only when the saved name is the directory just left and that
    // entry still falls on the saved page. Otherwise the cursor is placed on the name afresh.
    if (stored && stored->name.sameAs(leftName)) {
        int index = panel.indexOf(stored->name.c_str());
        if (index >= 0) {
            panel.top = stored->top < panel.count ? stored->top : 0;
            if (index >= panel.top && index < panel.top + page) {
                panel.cursorRow = index - panel.top;
                return;
            }
        }
    }
    int index = panel.indexOf(leftName.c_str());
    if (index >= 0) panel.placeCursor(index, page);
}

int PanelNavigation::enterCurrent(TPanel& panel) {
    entry* e = panel.current();
    if (!e || !e->isDirectory()) return ENOTDIR;
    // The ".." entry goes through toParent, so the way back up restores the cursor.
    if (e->isParent()) return toParent(panel);
    return changeDirectory(panel, Westring(e->name()));
}

int PanelNavigation::toParent(TPanel& panel) {
    // At the root there is no parent; this returns 0 and nothing changes.
    if (panel.isRoot()) return 0;
    return changeDirectory(panel, PanelReader::parentOf(panel.path));
}

int PanelNavigation::toPrevious(TPanel& panel) {
    if (panel.previousPath.empty()) return 0;
    return changeDirectory(panel, panel.previousPath);
}

void PanelNavigation::toggleInfo(TPanel& panel) {
    // Three cases. A hidden panel is shown as an info panel and marked as shown only for info. A
    // file panel becomes an info panel. An info panel becomes a file panel again, and is hidden
    // once more if it was shown only for info.
    if (!panel.visible) {
        panel.visible = true;
        panel.shownForInfo = true;
        panel.kind = kPanelInfo;
        panel.redraw = true;
        return;
    }
    if (panel.kind == kPanelFiles) {
        panel.kind = kPanelInfo;
        panel.redraw = true;
        return;
    }
    panel.kind = kPanelFiles;
    if (panel.shownForInfo) {
        panel.shownForInfo = false;
        panel.visible = false;
        return;
    }
    // The file list may be stale after time spent as an info panel, so a re-read is requested.
    panel.reread = true;
    panel.redraw = true;
}
