#include "panels/PanelFollower.h"

#include "panels/PanelReader.h"
#include "panels/PanelTree.h"
#include "panels/TPanel.h"
#include "shell/Settings.h"

void PanelFollower::follow(TPanel& panel, DirWatch::Change change) {
    if (change == DirWatch::kQuiet) return;
    if (panel.style == Settings::kStyleTree && panel.tree && !panel.inArchive()) {
        // The tree drops a node that is gone when its parent's level is read.
        const Westring level =
            change == DirWatch::kGone ? PanelReader::parentOf(panel.path) : panel.path;
        panel.tree->refresh(panel, level);
        panel.redraw = true;
        if (panel.other && panel.other->kind == kPanelInfo) panel.other->redraw = true;
        return;
    }
    if (change == DirWatch::kGone && !panel.inArchive()) {
        PanelReader::leaveMissing(panel);
        return;
    }
    if (panel.reread) return; // a read is due anyway
    // The read keeps the tags and the cursor's entry.
    panel.lastReadPath = panel.path;
    panel.reread = true;
}

void PanelFollower::keyPressed(TPanel* panels) {
    for (int side = 0; side < 2; ++side) {
        if (panels[side].notice.empty()) continue;
        panels[side].notice.clear();
        panels[side].redraw = true;
    }
}
