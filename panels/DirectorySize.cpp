/*
 * Counts the total size of chosen directories and writes each total into its entry. targets()
 * picks the tagged directories, or the one under the cursor, never links or "..". Each is counted
 * by one shared DirSizeWalker through DetachedCall while consoleStop() watches for Esc and Break;
 * a stop ends the loop before that entry gets a size. afterwards() then saves the tree, recounts
 * tags, rereads tree panels and redraws.
 */
#include "panels/DirectorySize.h"

#include "console/CConsole.h"
#include "panels/CTreeSet.h"
#include "panels/DetachedCall.h"
#include "panels/DirSizeProgress.h"
#include "panels/DirSizeWalker.h"
#include "panels/PanelSorting.h"
#include "panels/TPanel.h"
#include "panels/TreePanel.h"
#include "shell/Settings.h"

#include <memory>
#include <vector>

namespace {

Westring entryPath(const TPanel& panel, const entry& e) {
    // In a tree panel, the panel's own path is the one counted.
    if (TreePanel::isTree(panel)) return panel.path;
    Westring path = panel.path;
    // No separator is added after the root, so "/" and "bin" give "/bin".
    if (!panel.isRoot()) path += L'/';
    return path + e.name();
}

// The entries the command works on.
std::vector<entry*> targets(TPanel& panel) {
    std::vector<entry*> chosen;
    if (panel.taggedCount > 0) {
        for (int i = 0; i < panel.count; ++i) {
            entry* e = panel.entries[i];
            if (e->tagged && e->isDirectory() && !e->isLink()) chosen.push_back(e);
        }
        return chosen;
    }
    entry* e = panel.current();
    if (e && e->isDirectory() && !e->isParent() && !e->isLink()) chosen.push_back(e);
    return chosen;
}

} // namespace

bool DirectorySize::consoleStop() {
    if (breakFlag.load() == BreakRequested) return true;
    CConsole* console = CConsole::current();
    return console && console->escapePressed();
}

bool DirectorySize::run(TPanel& panel, bool silent) {
    if (!panel.visible || panel.kind != kPanelFiles || panel.inArchive()) return false;
    std::vector<entry*> chosen = targets(panel);
    if (chosen.empty()) return false;
    CTree* tree = CTreeSet::instance().loadedOrNull();
    if (tree && !panel.tree) panel.tree = tree;
    // The count runs apart: on a file system that stops answering, Esc or
    // Break still gives the program back, and the stuck count is left to
    // end alone with the walker it shares.
    auto walker = std::make_shared<DirSizeWalker>(tree);
    breakFlag.store(BreakArmed);
    {
        DirSizeProgress progress(&walker->files, &walker->bytes);
        for (entry* e : chosen) {
            const Westring path = entryPath(panel, *e);
            auto total = std::make_shared<int64_t>(-1);
            // The lambda holds its own references to walker, path and total, so a count left
            // running after a stop still has them.
            auto count = [walker, path, total] {
                *total = walker->count(path);
                return 0;
            };
            if (DetachedCall::run(count, consoleStop, -1) != 0) walker->requestStop();
            walker->storeTotals(path);
            // Totals are stored even for a stopped count, but the entry keeps its old size.
            if (walker->stopped()) break;
            if (!TreePanel::isTree(panel)) {
                e->size = uint64_t(*total);
                e->sizeKnown = 1;
            }
        }
    }
    breakFlag.store(BreakOff);
    if (settings().SizeCountPause && !silent && !walker->stopped())
        DirSizeProgress::showPaused(walker->files.load(), walker->bytes.load());
    afterwards(panel);
    return true;
}

void DirectorySize::afterwards(TPanel& panel) {
    if (CTree* tree = CTreeSet::instance().loadedOrNull()) CTreeSet::instance().save(*tree);
    panel.recountTags();
    for (TPanel* p : {&panel, panel.other}) {
        if (p && TreePanel::isTree(*p) && p->tree) p->tree->readInto(*p);
    }
    // Entries are resorted when sortOrder % 5 is 3, since their sizes may have changed.
    if (!TreePanel::isTree(panel) && panel.sortOrder % 5 == 3) PanelSorting::sort(panel);
    panel.redraw = true;
    if (panel.other) panel.other->redraw = true;
}
