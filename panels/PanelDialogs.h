#pragma once

class TPanel;

// The dialogs of the panel commands. Each returns the dialog result: 13 when
// the command was carried out, 27 when cancelled.
class PanelDialogs {
public:
    // Select group (sign > 0) or unselect group (sign < 0): a filter
    // expression (remembered between uses) and Alt-D to include directories.
    static int selectGroup(TPanel& panel, int sign);
    // Edits the panel's filter; a valid expression is stored in the panel
    // and in its setting, and the panel is re-read.
    static int editFilter(TPanel& panel);
};
