#pragma once

class CConsole;

// Start-up's entry to the GTK side. Initialises GTK for painting from several
// threads (once per process; argc and argv lose the GTK options), gives the
// console a new GTK window and starts its window and blink threads. Call on
// the thread that will be the application thread. Returns 0, or ENXIO when
// no X display can be opened within a second and a half (the console then
// has no window), or the errno of a thread that could not start.
int attachGtkConsoleWindow(CConsole& console, int& argc, char**& argv);

// The display GTK opens (from --display or DISPLAY), or null when none is
// named.
const char* gtkDisplayName();
