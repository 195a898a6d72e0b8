#pragma once

#include "console/ConsoleWindow.h"
#include "foundation/Event.h"
#include "foundation/Thread.h"

#include <memory>

class CConsole;
class CConsoleTopWindow;

// The GTK side of the console: a top-level window with the drawing area, the
// window thread that runs the GTK main loop under the GDK lock, and the blink
// thread that flashes the cursor.
//
// Lifetime: made by attachGtkConsoleWindow (GtkConsole.h) on the application
// thread once GTK is initialised; start() launches the window thread. The
// destructor (application thread, when the console drops its window) stops
// the main loop, joins the window thread (which joins the blink thread) and
// destroys the widgets under the GDK lock.
//
// Threads: the ConsoleWindow members are called on the application thread;
// each takes the GDK lock around its GTK work (GdkLock is a no-op on the
// window thread, which already holds it).
class GtkConsoleWindow : public ConsoleWindow {
public:
    explicit GtkConsoleWindow(CConsole& console);
    ~GtkConsoleWindow() override;

    // Starts the window thread (and through it the blink thread).
    int start();
    // X window id of the top-level window, for tools that address it.
    unsigned long xid() const;

    void paint(int x, int y, int width, int height) override;
    void copyPixels(int x, int y, int width, int height, int destX, int destY) override;
    void gridResized() override;
    void setTitle(const Westring& title) override;
    void setIcons(const std::vector<Estring>& files) override;
    void beep() override;
    void copyToClipboard(const Westring& text) override;
    Westring pasteFromClipboard() override;

private:
    void runWindowThread();
    void runBlinkThread();
    void blinkOnce();

    CConsole& m_console;
    std::unique_ptr<CConsoleTopWindow> m_window;
    Thread m_windowThread;
    Thread m_blinkThread;
    Event m_blinkStop;
};
