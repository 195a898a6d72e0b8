#include "console/gtk/GtkConsole.h"

#include "console/CConsole.h"
#include "console/gtk/GtkConsoleWindow.h"

#include <gtk/gtk.h>
#include <gtkmm/main.h>

#include <cerrno>

namespace {

int initialiseGtk(int& argc, char**& argv) {
    static bool threadsReady = false;
    static Gtk::Main* main = nullptr;
    if (main) return 0;
    if (!threadsReady) {
        gdk_threads_init(); // before gtk_init, once
        threadsReady = true;
    }
    if (!gtk_init_check(&argc, &argv)) return ENXIO;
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
