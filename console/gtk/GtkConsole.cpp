#include "console/gtk/GtkConsole.h"

#include "console/CConsole.h"
#include "console/gtk/GtkConsoleWindow.h"

#include <gtk/gtk.h>
#include <gtkmm/main.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// An X server refuses a connection now and then even when it is healthy
// (its queue of new connections is full while the machine is busy), so a
// named display is tried again for this long before start-up gives up.
constexpr auto kDisplayRetryTime = std::chrono::milliseconds(1500);
constexpr auto kDisplayRetryPause = std::chrono::milliseconds(50);

bool openDisplay(int& argc, char**& argv) {
    const auto giveUp = std::chrono::steady_clock::now() + kDisplayRetryTime;
    // After the first call GTK only tries the display again: the options
    // are parsed once.
    while (!gtk_init_check(&argc, &argv)) {
        if (!gtkDisplayName() || std::chrono::steady_clock::now() >= giveUp) return false;
        std::this_thread::sleep_for(kDisplayRetryPause);
    }
    return true;
}

int initialiseGtk(int& argc, char**& argv) {
    static bool threadsReady = false;
    static Gtk::Main* main = nullptr;
    if (main) return 0;
    if (!threadsReady) {
        gdk_threads_init(); // before gtk_init, once
        threadsReady = true;
    }
    if (!openDisplay(argc, argv)) return ENXIO;
    // gtkmm's own set-up; the object must live as long as any widget, so it
    // is never destroyed.
    main = new Gtk::Main(argc, argv);
    return 0;
}

} // namespace

int attachGtkConsoleWindow(CConsole& console, int& argc, char**& argv) {
    if (const int error = initialiseGtk(argc, argv)) return error;
    auto window = std::make_unique<GtkConsoleWindow>(console);
    GtkConsoleWindow* started = window.get();
    console.setWindow(std::move(window)); // sizes it to the grid
    return started->start();
}

const char* gtkDisplayName() {
    const char* name = gdk_get_display_arg_name(); // --display, once parsed
    if (!name || !*name) name = std::getenv("DISPLAY");
    return name && *name ? name : nullptr;
}
