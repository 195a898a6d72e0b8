#pragma once

#include "panels/DirWatch.h"

class TPanel;

// What a panel does when another program changed what it shows: a file
// list is read again (tags and the cursor's entry kept), a tree reads the
// changed directory's children again, and a panel whose directory is gone
// moves to the nearest parent that is left. Application thread only.
class PanelFollower {
public:
    static void follow(TPanel& panel, DirWatch::Change change);
    // A key was pressed: the notices in the status lines have been seen.
    static void keyPressed(TPanel* panels);
};
