#pragma once

#include "app/Clock.h"
#include "app/CommandLine.h"
#include "app/KeyTable.h"
#include "app/PullDownMenu.h"
#include "console/MouseEvent.h"
#include "panels/DirWatch.h"

#include <cstdint>

class CConsole;
class TPanel;

// The program's top level after start-up: each iteration brings the panels,
// the clock, the key labels and the command line up to date, waits for one
// event and dispatches it. Printable characters go into the command line;
// every other key, click or menu choice runs the handler the key table holds
// for it. Application thread only.
//
// Pre: the console and both panels outlive the loop.
class MainLoop {
public:
    enum Redraw { kRedrawNothing = 0, kRedrawPanels = 1, kRedrawAll = 2 };

    MainLoop(CConsole& console, TPanel* panels, int activeSide);
    ~MainLoop();

    // Runs until the quit command is confirmed.
    void run();
    // For scripted runs: iterates while events are queued (or a code is
    // pending) and the loop has not been told to quit, then brings the
    // screen up to date. Never waits.
    void runQueued();
    // One whole iteration: screen update, wait, dispatch.
    void iterate();
    // Steps that draw: panels, clock, cursor bars, labels, title, command line.
    void refreshScreen();
    // Handles one code as the loop would after reading it.
    void dispatch(uint32_t code);
    // Sets the check marks and runs the pull-down menu; returns its code.
    uint32_t runMenu(int menu, bool reopen, bool pulled = false);

    // --- what commands use -------------------------------------------------
    CConsole& console() { return m_console; }
    KeyTable& keys() { return m_keys; }
    CommandLine& commandLine() { return m_commandLine; }
    PullDownMenu& menu() { return m_menu; }
    Clock& clock() { return m_clock; }
    TPanel& panel(int side);
    TPanel& activePanel();
    TPanel& otherPanel();
    int activeSide() const { return m_active; }
    void setActiveSide(int side);
    // True when neither panel is shown.
    bool panelsOff() const;
    // Modifier bits of the event being dispatched.
    uint32_t modifiers() const { return m_mouse.state; }
    const MouseEvent& mouse() const { return m_mouse; }
    void setRedraw(int level) {
        if (level > m_redraw) m_redraw = level;
    }
    void setPending(uint32_t code) { m_pending = code; }
    void requestQuit() { m_quit = true; }
    bool quitRequested() const { return m_quit; }

    // Closes and reopens the windows of the visible panels (after the screen
    // size, the panel height or the colours changed) and redraws everything.
    void rebuildPanelWindows();
    // Shows or hides a panel, keeping a valid active panel.
    void setPanelVisible(int side, bool visible);
    // Marks for a re-read each visible file panel whose directory (or
    // archive file) another program changed, with AutoRefresh on; called
    // between key waits. True when a panel has something new to show.
    bool followChanges();
    // How often a wait for a key looks for such changes.
    static constexpr int kFollowMs = 50;

private:
    void updateMenuMarks();
    void updatePanels();
    void settleActivePanel();
    void drawPanels();
    void drawLabelsAndTitle();
    void drawCommandLine();
    Westring prompt() const;
    uint32_t readCode();
    bool preprocess(uint32_t& code);
    bool continueQuickSearch(uint32_t code);
    bool isAltSearchKey(uint32_t code) const;
    bool insertCharacter(uint32_t code);
    void dispatchAltCharacter(uint32_t code);
    void rememberDirectories(const Westring (&before)[2]);
    static Westring watchedPath(const TPanel& panel);

    CConsole& m_console;
    TPanel* m_panels;
    int m_active;
    KeyTable m_keys;
    CommandLine m_commandLine;
    PullDownMenu m_menu;
    Clock m_clock;
    MouseEvent m_mouse;
    int m_redraw = kRedrawAll;
    uint32_t m_pending = 0;
    bool m_quit = false;
    uint32_t m_labelModifiers = 0xFFFFFFFF;
    DirWatch m_watches[2];
};
