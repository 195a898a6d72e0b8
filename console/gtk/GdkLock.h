#pragma once

// Scoped hold of the GDK global lock, which serialises every GTK call
// between the application thread, the window thread and the blink thread.
//
// The window thread runs the GTK main loop and dispatches every window event
// with the lock already held; taking it again there would deadlock (the lock
// is not recursive). So a GdkLock made on the window thread takes nothing.
class GdkLock {
public:
    GdkLock();
    ~GdkLock();
    GdkLock(const GdkLock&) = delete;
    GdkLock& operator=(const GdkLock&) = delete;

    // Called once by the window thread before it runs the main loop.
    static void markWindowThread();
    static bool onWindowThread();

private:
    bool m_taken;
};
