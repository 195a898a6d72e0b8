#pragma once

#include "console/Win.h"

class CConsole;
class CScrollBackBuffer;

// A full-screen window for paging back through the scroll-back buffer:
// Up, Down, Page_Up, Page_Down, Home and End move, Esc closes.
//
// While it is open the rows now on the screen (all but the last two, which
// hold the command line and the key labels) are appended to the buffer so
// that they can be viewed with the rest; closing removes them again.
// Application thread; reads keys from the console's key reader.
class CScrollBackViewer : public Win {
public:
    // On the current console. The caller has taken the panels down so that
    // the user screen shows. attribute is the "Command Line" colour.
    static void show(CScrollBackBuffer& buffer, uint8_t attribute);

    CScrollBackViewer(CScrollBackBuffer& buffer, uint8_t attribute);
    ~CScrollBackViewer() override;

    int first() const { return m_first; }
    // Handles one key; false when the key closes the viewer.
    bool handleKey(uint32_t code);

private:
    int count() const;
    void drawAll();
    void drawLine(int row);
    void lineUp();
    void lineDown();
    void pageUp();
    void pageDown();
    void home();
    void end();

    CScrollBackBuffer& m_buffer;
    int m_width;
    int m_height;
    int m_first = 0;
    int m_appended = 0;
};
