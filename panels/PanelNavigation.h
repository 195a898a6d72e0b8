#pragma once

#include "foundation/Westring.h"

#include <functional>

class DirReadFeedback;
class TPanel;

// Cursor movement and changes of directory. Reading happens through
// PanelReader with the given feedback.
class PanelNavigation {
public:
    // Moves by delta entries within the entry range, scrolling the page as
    // needed; ignored for hidden and information panels. Clears the quick
    // search. False when nothing could move.
    static bool moveCursor(TPanel& panel, int delta);
    static bool moveTo(TPanel& panel, int index);

    static bool up(TPanel& panel) { return moveCursor(panel, -1); }
    static bool down(TPanel& panel) { return moveCursor(panel, 1); }
    static bool pageUp(TPanel& panel);
    static bool pageDown(TPanel& panel);
    static bool home(TPanel& panel);
    static bool end(TPanel& panel);
    // One column in the styles whose columns hold entries; false elsewhere
    // (the key then belongs to someone else).
    static bool left(TPanel& panel);
    static bool right(TPanel& panel);

    // The absolute, normalised form of `target` seen from `base`: "." and ".."
    // components resolved, doubled and trailing "/" removed.
    static Westring normalise(const Westring& base, const Westring& target);

    // Changes the panel to `target` (absolute or relative to the panel) and
    // reads it. Entering a subdirectory remembers the position in the old
    // one; going up restores it. Returns 0, or the error of the new
    // directory (reported through feedback; the panel keeps its directory).
    static int changeDirectory(TPanel& panel, const Westring& target, DirReadFeedback& feedback);
    static int changeDirectory(TPanel& panel, const Westring& target);
    // Whether path is a directory that can be opened (0 or the errno value),
    // and whether it is a directory at all (0, ENOTDIR or errno). Both ask
    // on a thread of their own and give up with EINTR on Break, or Esc once
    // the wait is slow, so a file system that never answers holds nobody.
    static int openable(const Westring& path, DirReadFeedback& feedback);
    static int statDirectory(const Westring& path);
    // Enter on the entry under the cursor when it is a directory or "..".
    static int enterCurrent(TPanel& panel);
    static int toParent(TPanel& panel);
    // Ctrl-- : back to the directory shown before the last change.
    static int toPrevious(TPanel& panel);

    // Directory information on or off for the panel (kind 0 <-> 1). The
    // information module draws the contents.
    static void toggleInfo(TPanel& panel);

private:
    static int untilBreak(std::function<int()> call, DirReadFeedback& feedback);

    static void restorePosition(TPanel& panel, const Westring& leftPath);
};
