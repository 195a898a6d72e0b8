#include "console/gtk/GtkConsoleWindow.h"

#include "console/CConsole.h"
#include "console/gtk/CConsoleTopWindow.h"
#include "console/gtk/GdkLock.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

constexpr unsigned kBlinkTickMs = 100;
constexpr unsigned kBlinkPhases = 10;
constexpr unsigned kCursorOffPhase = 5;
// A clipboard owner that never answers must not freeze the program.
constexpr unsigned kPasteTimeoutMs = 5000;

// Shared between the waiting application thread and the window thread that
// receives the text; whoever finishes last frees it.
struct PasteRequest {
    Event done;
    Westring text;
};

void onClipboardText(GtkClipboard*, const gchar* text, gpointer data) {
    auto* request = static_cast<std::shared_ptr<PasteRequest>*>(data);
    if (text) (*request)->text = Westring::fromUtf8(text);
    (*request)->done.signal();
    delete request;
}

gboolean quitMainLoop(gpointer) {
    gtk_main_quit();
    return FALSE;
}

GList* loadIcons(const std::vector<Estring>& files) {
    GList* icons = nullptr;
    for (const Estring& file : files) {
        GError* error = nullptr;
        if (GdkPixbuf* icon = gdk_pixbuf_new_from_file(file.c_str(), &error))
            icons = g_list_append(icons, icon);
        else
            g_clear_error(&error);
    }
    return icons;
}

} // namespace

GtkConsoleWindow::GtkConsoleWindow(CConsole& console) : m_console(console) {
    GdkLock lock;
    m_window = std::make_unique<CConsoleTopWindow>(console);
}

GtkConsoleWindow::~GtkConsoleWindow() {
    if (m_windowThread.running()) {
        // Quit from inside the loop: a quit issued before the window thread
        // has entered gtk_main would be lost.
        gdk_threads_add_idle(quitMainLoop, nullptr);
        m_windowThread.join();
    }
    GdkLock lock;
    m_window.reset();
}

int GtkConsoleWindow::start() {
    {
        GdkLock lock;
        m_window->show();
    }
    return m_windowThread.start([this] { runWindowThread(); });
}

unsigned long GtkConsoleWindow::xid() const {
    GdkLock lock;
    Glib::RefPtr<Gdk::Window> window = m_window->get_window();
    return window ? GDK_WINDOW_XID(window->gobj()) : 0;
}

void GtkConsoleWindow::runWindowThread() {
    GdkLock::markWindowThread();
    m_blinkThread.start([this] { runBlinkThread(); });
    gdk_threads_enter();
    gtk_main();
    gdk_threads_leave();
    m_blinkStop.signal();
    m_blinkThread.join();
}

void GtkConsoleWindow::runBlinkThread() {
    do {
        blinkOnce();
    } while (m_blinkStop.wait(kBlinkTickMs) != 0);
}

// Phase 0 shows the cursor and phase 5 hides it; a key press or cursor move
// sets the phase back to 0 elsewhere. A lost update only shifts one tick.
void GtkConsoleWindow::blinkOnce() {
    const unsigned phase = m_console.blinkPhase();
    if ((phase == 0 || phase == kCursorOffPhase) && m_console.cursorSize() > 0) {
        const int column = m_console.cursorColumn(), row = m_console.cursorRow();
        if (column >= 0 && row >= 0 && column < m_console.columns() && row < m_console.rows()) {
            GdkLock lock;
            m_window->area().paint(column, row, 1, 1);
        }
    }
    m_console.setBlinkPhase((phase + 1) % kBlinkPhases);
}

void GtkConsoleWindow::paint(int x, int y, int width, int height) {
    GdkLock lock;
    m_window->area().paint(x, y, width, height);
}

void GtkConsoleWindow::copyPixels(int x, int y, int width, int height, int destX, int destY) {
    GdkLock lock;
    m_window->area().copyPixels(x, y, width, height, destX, destY);
}

void GtkConsoleWindow::gridResized() {
    GdkLock lock;
    m_window->fitToGrid();
}

void GtkConsoleWindow::setTitle(const Westring& title) {
    const Estring text = title.toUtf8();
    GdkLock lock;
    m_window->set_title(text.c_str());
}

void GtkConsoleWindow::setIcons(const std::vector<Estring>& files) {
    GList* icons = loadIcons(files); // outside the lock: an SVG takes a while
    {
        GdkLock lock;
        gtk_window_set_icon_list(m_window->gobj(), icons);
    }
    g_list_free_full(icons, g_object_unref);
}

void GtkConsoleWindow::beep() {
    GdkLock lock;
    gdk_display_beep(gdk_display_get_default());
}

void GtkConsoleWindow::copyToClipboard(const Westring& text) {
    const Estring utf8 = text.toUtf8();
    GdkLock lock;
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), utf8.c_str(), -1);
}

// The selection owner answers through the window thread's main loop, so the
// application thread asks, releases the lock and waits for the answer.
Westring GtkConsoleWindow::pasteFromClipboard() {
    if (GdkLock::onWindowThread()) {
        gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
        Westring result = text ? Westring::fromUtf8(text) : Westring();
        g_free(text);
        return result;
    }
    auto request = std::make_shared<PasteRequest>();
    {
        GdkLock lock;
        gtk_clipboard_request_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), onClipboardText,
                                   new std::shared_ptr<PasteRequest>(request));
    }
    if (request->done.wait(kPasteTimeoutMs) != 0) return Westring();
    return request->text;
}
