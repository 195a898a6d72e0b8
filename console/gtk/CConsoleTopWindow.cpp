/*
 * Turns the GTK window's events into console events. Key presses and releases go through
 * handleKey, which handles break and terminal keys first, translates the rest, and hands
 * untranslated keys to an input method made on first use, whose commit callback posts each
 * character. Pointer positions are turned from pixels into cells with the console's cell size.
 * Closing the window is only reported to the console. fitToGrid sizes the drawing area first and
 * then resizes the window to that area's size request.
 */
#include "console/gtk/CConsoleTopWindow.h"

#include "console/CConsole.h"
#include "console/KeyTranslator.h"

#include <gtk/gtk.h>

#include <algorithm>

CConsoleTopWindow::CConsoleTopWindow(CConsole& console) : m_console(console), m_area(console) {
    // Motion is only reported while a button is held, because the mask asks for button motion
    // alone.
    add_events(Gdk::KEY_PRESS_MASK | Gdk::KEY_RELEASE_MASK | Gdk::BUTTON_PRESS_MASK |
               Gdk::BUTTON_RELEASE_MASK | Gdk::BUTTON_MOTION_MASK | Gdk::SCROLL_MASK);
    set_resizable(false);
    add(m_area);
    m_area.show();
}

CConsoleTopWindow::~CConsoleTopWindow() {
    if (m_inputMethod) {
        // Disconnecting the commit handler first means onCommit can no longer be called with this
        // object once it is gone.
        g_signal_handlers_disconnect_by_data(m_inputMethod, this);
        gtk_im_context_set_client_window(m_inputMethod, nullptr);
        g_object_unref(m_inputMethod);
    }
}

void CConsoleTopWindow::fitToGrid() {
    m_area.fitToGrid();
    int width = 0, height = 0;
    // The request that m_area.fitToGrid set is the grid in pixels: columns times cell width, by
    // rows times cell height.
    m_area.get_size_request(width, height);
    resize(width, height);
}

// --- Keys ---------------------------------------------------------------------

bool CConsoleTopWindow::on_key_press_event(GdkEventKey* event) {
    return handleKey(event);
}

bool CConsoleTopWindow::on_key_release_event(GdkEventKey* event) {
    return handleKey(event);
}

bool CConsoleTopWindow::handleKey(GdkEventKey* event) {
    ensureInputMethod();
    const uint32_t key = event->keyval;
    const uint32_t state = KeyTranslator::stateAfter(key, event->state);
    if (key == KeyTranslator::kKeyBreak) {
        pressBreak();
        return true;
    }
    // Releases of non-modifier keys are swallowed here; modifier releases go on to be translated,
    // so changes of modifier state reach the console.
    if (event->type == GDK_KEY_RELEASE && !KeyTranslator::isModifierKey(key)) return true;
    if (event->type == GDK_KEY_PRESS &&
        m_console.postTerminalKey(key, state, gdk_keyval_to_unicode(key)))
        return true;
    const uint32_t code = KeyTranslator::translate(key, state, event->hardware_keycode);
    // A key with no translation goes to the input method, which may compose it with later keys and
    // deliver the text through onCommit.
    if (code == 0) {
        gtk_im_context_filter_keypress(m_inputMethod, event);
        return true;
    }
    m_console.postKey(code, state, event->hardware_keycode);
    return true;
}

void CConsoleTopWindow::ensureInputMethod() {
    if (m_inputMethod) return;
    m_inputMethod = gtk_im_multicontext_new();
    // Before the area is realised it has no window, so the input method is left without a client
    // window.
    if (m_area.get_window())
        gtk_im_context_set_client_window(m_inputMethod, m_area.get_window()->gobj());
    g_signal_connect(m_inputMethod, "commit", G_CALLBACK(&CConsoleTopWindow::onCommit), this);
    gtk_im_context_focus_in(m_inputMethod);
}

// Text from the input method arrives as plain characters without modifiers.
void CConsoleTopWindow::onCommit(GtkIMContext*, const char* text, void* self) {
    CConsoleTopWindow& window = *static_cast<CConsoleTopWindow*>(self);
    const Westring characters = Westring::fromUtf8(text);
    // Each character is posted as its own key, with no modifier state and no hardware keycode.
    for (int i = 0; characters[i] != 0; ++i)
        window.m_console.postKey(static_cast<uint32_t>(characters[i]), 0, 0);
}

// --- Pointer and window -----------------------------------------------------------

void CConsoleTopWindow::postPointer(int type, int code, unsigned state, double x, double y) {
    // With 8-pixel cells, x = 20.7 truncates to 20 and gives column 2. The max(1, …) keeps a zero
    // cell size from dividing by zero.
    const int column = static_cast<int>(x) / std::max(1, m_console.cellWidth());
    const int row = static_cast<int>(y) / std::max(1, m_console.cellHeight());
    m_console.postPointer(static_cast<CConsole::TEvent::Type>(type), code, state, column, row);
}

namespace {

int buttonCode(unsigned button) {
    if (button == 1) return CConsole::TEvent::LeftButton;
    if (button == 3) return CConsole::TEvent::RightButton;
    return CConsole::TEvent::OtherButton;
}

} // namespace

// A triple click arrives as a third plain press (already queued) followed by
// GDK_3BUTTON_PRESS, which adds nothing.
bool CConsoleTopWindow::on_button_press_event(GdkEventButton* event) {
    if (event->type == GDK_3BUTTON_PRESS) return true;
    const int type = event->type == GDK_2BUTTON_PRESS ? CConsole::TEvent::DoubleClick
                                                      : CConsole::TEvent::ButtonPress;
    postPointer(type, buttonCode(event->button), event->state, event->x, event->y);
    return true;
}

bool CConsoleTopWindow::on_button_release_event(GdkEventButton* event) {
    postPointer(CConsole::TEvent::ButtonRelease, buttonCode(event->button), event->state, event->x,
                event->y);
    return true;
}

bool CConsoleTopWindow::on_motion_notify_event(GdkEventMotion* event) {
    int held = 0;
    // When buttons 1 and 3 are both held, the left button wins; with neither held, the code is 0.
    if (event->state & GDK_BUTTON1_MASK)
        held = CConsole::TEvent::LeftButton;
    else if (event->state & GDK_BUTTON3_MASK)
        held = CConsole::TEvent::RightButton;
    postPointer(CConsole::TEvent::Motion, held, event->state, event->x, event->y);
    return true;
}

bool CConsoleTopWindow::on_scroll_event(GdkEventScroll* event) {
    // Horizontal scrolls are swallowed; scrolling up posts -1 and scrolling down posts +1.
    if (event->direction != GDK_SCROLL_UP && event->direction != GDK_SCROLL_DOWN) return true;
    postPointer(CConsole::TEvent::Wheel, event->direction == GDK_SCROLL_UP ? -1 : 1, event->state,
                event->x, event->y);
    return true;
}

// Closing is the application's decision: it only receives F10.
bool CConsoleTopWindow::on_delete_event(GdkEventAny*) {
    m_console.postWindowClose();
    return true;
}
