#pragma once

#include "viewer/ViewerFileList.h"

class TPanel;
struct entry;

// The files of a panel for the viewer: its current entry first, Alt-Up and
// Alt-Down moving the panel cursor over the files (directories are
// skipped). When the viewer is left, the entry of the last file viewed
// shows the size and time the file has now.
class PanelFileList : public ViewerFileList {
public:
    explicit PanelFileList(TPanel& panel) : m_panel(panel) {}

    Westring currentPath() const override;
    bool step(int direction) override;
    void finished() override;

    // The full path of an entry of the panel.
    static Westring pathOf(const TPanel& panel, const entry& e);
    // Takes the size and modification time of the entry's file anew.
    static void refresh(const TPanel& panel, entry& e);

private:
    TPanel& m_panel;
};
