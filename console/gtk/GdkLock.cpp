/*
 * Takes the GDK lock for a scope, unless this thread was marked as the window thread, which
 * already holds it.
 */
#include "console/gtk/GdkLock.h"

#include <gdk/gdk.h>

namespace {
thread_local bool t_windowThread = false;
}

GdkLock::GdkLock() : m_taken(!t_windowThread) {
    if (m_taken) gdk_threads_enter();
}

GdkLock::~GdkLock() {
    if (m_taken) gdk_threads_leave();
}

void GdkLock::markWindowThread() {
    t_windowThread = true;
}

bool GdkLock::onWindowThread() {
    return t_windowThread;
}
