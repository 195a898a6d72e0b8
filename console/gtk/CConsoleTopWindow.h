#pragma once

#include "console/gtk/CConsoleDrawingArea.h"

#include <gtkmm/window.h>

class CConsole;

// The top-level window that shows the console: holds the drawing area and
// turns keyboard, input-method, mouse and close events into console events.
//
// Threads: created and destroyed by the application thread under the GDK
// lock; its handlers run on the window thread (GDK lock held).
class CConsoleTopWindow : public Gtk::Window {
public:
    explicit CConsoleTopWindow(CConsole& console);
    ~CConsoleTopWindow() override;

    CConsoleDrawingArea& area() { return m_area; }
    // Sizes the window to the console's grid and cell size (GDK lock held).
    void fitToGrid();

protected:
    bool on_key_press_event(GdkEventKey* event) override;
    bool on_key_release_event(GdkEventKey* event) override;
    bool on_button_press_event(GdkEventButton* event) override;
    bool on_button_release_event(GdkEventButton* event) override;
    bool on_motion_notify_event(GdkEventMotion* event) override;
    bool on_scroll_event(GdkEventScroll* event) override;
    bool on_delete_event(GdkEventAny* event) override;

private:
    bool handleKey(GdkEventKey* event);
    void ensureInputMethod();
    static void onCommit(GtkIMContext* context, const char* text, void* self);
    void postPointer(int type, int code, unsigned state, double x, double y);

    CConsole& m_console;
    CConsoleDrawingArea m_area;
    // Made on the first key press; lives as long as the window.
    GtkIMContext* m_inputMethod = nullptr;
};
