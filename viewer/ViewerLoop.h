#pragma once

#include "console/MouseEvent.h"

#include <cstdint>
#include <memory>

class FileViewer;
class ViewerFileList;
class Win;

// The viewer's event loop: reads keys and pointer events and runs the
// command of each on the viewer, until one of the keys that leave.
class ViewerLoop {
public:
    // list: the files Alt-Up and Alt-Down step through, or null.
    ViewerLoop(FileViewer& viewer, ViewerFileList* list);
    ~ViewerLoop();

    // Returns Esc, Alt-Up or Alt-Down (the list then holds the file to show
    // next), or Alt-F4 after the file went to the editor.
    uint32_t run();

private:
    // Runs one key; false when it leaves the viewer.
    bool handleKey(uint32_t code);
    bool handleMovement(uint32_t code);
    bool handleAltKey(uint32_t code);
    bool handleSearchKey(uint32_t code);
    bool handlePointer(const MouseEvent& mouse);
    uint32_t scrollKeyFor(const MouseEvent& mouse) const;
    uint32_t autoScroll(const MouseEvent& mouse);
    bool stepFile(int direction);
    void selectEncoding();
    void chooseCodePages();
    void nextCodePage();
    void showCodePage(int codePage, int error);
    void toggleHighlighting();
    void startFollowing();
    void showFollowBox(bool on);
    bool edit();

    FileViewer& m_viewer;
    ViewerFileList* m_list;
    uint32_t m_exitKey = 0;
    bool m_following = false;
    std::unique_ptr<Win> m_followBox;
    int m_pressedLabel = -1;
    // An event that ended automatic scrolling, handled next.
    uint32_t m_pending = 0;
    MouseEvent m_mouse;
};
