/*
 * Carries input from the window thread to the application thread. The post functions wrap keys and
 * pointer events in TEvents on m_eventQueue, or hand them to an attached terminal instead, and
 * getKey pops them and turns them into the codes of KeyCodes.h. Modifier changes are reported as a
 * pseudo-code ahead of queued events. A starvation guard adds up empty waits in m_starvedMs and,
 * past its limit, asks a handler for a code instead of waiting on.
 */
#include "console/CConsole.h"

#include "console/KeyTranslator.h"

#include <algorithm>

// The state of the last event popped, and the state last handed to a caller; getKey returns
// kbModifierChange while they differ.
uint32_t currentModifierState = 0;
uint32_t reportedModifierState = 0;
std::atomic<int> breakFlag{BreakOff};

namespace {

constexpr int kClockInterval = 1000;

} // namespace

// --- Producers (window thread) ----------------------------------------------------------

void CConsole::postEvent(const TEvent& event) {
    m_eventQueue.push(new TEvent(event));
}

void CConsole::postKey(uint32_t code, uint32_t state, uint32_t hardwareKey) {
    {
        std::lock_guard<std::mutex> lock(m_terminalMutex);
        // While a terminal is attached it takes every key: nothing is queued and the blink phase
        // is left alone.
        if (m_terminal) {
            m_terminal->sendKey(code);
            return;
        }
    }
    TEvent event;
    event.type = TEvent::Key;
    event.code = static_cast<int32_t>(code);
    event.state = state;
    event.hardwareKey = hardwareKey;
    postEvent(event);
    setBlinkPhase(0);
}

bool CConsole::postTerminalKey(uint32_t keyValue, uint32_t state, uint32_t character) {
    std::lock_guard<std::mutex> lock(m_terminalMutex);
    // False when no terminal is attached or it declines the event; the blink phase is reset only
    // when it took it.
    if (!m_terminal || !m_terminal->sendKeyEvent(keyValue, state, character)) return false;
    setBlinkPhase(0);
    return true;
}

void CConsole::postPointer(TEvent::Type type, int32_t code, uint32_t state, int column, int row) {
    // With a terminal attached, buttons and motion are dropped; wheel events are always queued.
    if (type != TEvent::Wheel) {
        std::lock_guard<std::mutex> lock(m_terminalMutex);
        if (m_terminal) return;
    }
    TEvent event;
    event.type = type;
    event.code = code;
    event.state = state & modPointerMask;
    event.column = column;
    event.row = row;
    postEvent(event);
}

void CConsole::postWindowClose() {
    TEvent event;
    event.type = TEvent::Key;
    event.code = kbWindowClose;
    postEvent(event);
}

void CConsole::setTerminal(std::unique_ptr<ConsoleTerminal> terminal) {
    {
        std::lock_guard<std::mutex> lock(m_terminalMutex);
        m_terminal.swap(terminal);
    }
    // `terminal` now holds the old one: destroyed here, outside the lock,
    // since its destructor may draw (and so wait for the window's lock).
}

// Only an armed break becomes requested; in any other state the exchange fails and the flag stays
// as it was.
void pressBreak() {
    int armed = BreakArmed;
    breakFlag.compare_exchange_strong(armed, BreakRequested);
}

// --- Key reader (application thread) -----------------------------------------------------

void CConsole::setStarvationGuard(int limitMs, std::function<uint32_t()> handler) {
    // A negative limit becomes 0, which turns the guard off.
    m_starvationLimitMs = std::max(limitMs, 0);
    m_starvedHandler = std::move(handler);
    m_starvedMs = 0;
}

// Pops the next event as getKey waits for it: once, for timeoutMs >= 0;
// else second by second, refreshing the clock after each empty second. The
// starvation guard cuts a wait short once the queue has stayed empty too
// long; `starved` then tells the caller to ask the guard for a code.
std::unique_ptr<CConsole::TEvent> CConsole::waitForEvent(int timeoutMs, bool& starved) {
    starved = false;
    for (;;) {
        int wait = timeoutMs < 0 ? kClockInterval : timeoutMs;
        // A zero-length poll is neither cut short nor counted.
        if (m_starvationLimitMs > 0 && wait > 0) {
            if (m_starvedMs >= m_starvationLimitMs && m_eventQueue.empty()) {
                starved = true;
                return nullptr;
            }
            // Trimming makes the limit land exactly: with a 3000 ms limit and 2500 ms spent, an
            // endless wait sleeps 500 ms and the next pass reports starvation.
            wait = std::min(wait, m_starvationLimitMs - m_starvedMs);
        }
        std::unique_ptr<TEvent> event = m_eventQueue.pop(static_cast<uint32_t>(std::max(wait, 0)));
        if (event) {
            m_starvedMs = 0;
            return event;
        }
        m_starvedMs += wait;
        // A timed wait that the guard trimmed loops once more so the check above reports
        // starvation: timeout 5000 with limit 3000 waits 3000, then starves.
        if (timeoutMs >= 0 && wait == timeoutMs) return nullptr;
        if (timeoutMs < 0 && m_clockRefresh) m_clockRefresh();
    }
}

uint32_t CConsole::getKey(MouseEvent* mouse, int timeoutMs) {
    if (currentModifierState != reportedModifierState) {
        reportedModifierState = currentModifierState;
        if (mouse) mouse->state = static_cast<uint16_t>(currentModifierState);
        return kbModifierChange;
    }
    if (m_clockRefresh) m_clockRefresh();
    bool starved = false;
    std::unique_ptr<TEvent> event = waitForEvent(timeoutMs, starved);
    // No event means the guard's code when starved and a handler is set, else 0 for a timeout.
    if (!event) return starved && m_starvedHandler ? m_starvedHandler() : 0;
    currentModifierState = event->state;
    if (event->type == TEvent::Key) return keyCodeOf(*event, mouse);
    return pointerCodeOf(*event, mouse);
}

uint32_t CConsole::keyCodeOf(const TEvent& event, MouseEvent* mouse) {
    if (mouse) mouse->state = static_cast<uint16_t>(event.state);
    const uint32_t code = KeyTranslator::finishCtrlDigit(static_cast<uint32_t>(event.code),
                                                         event.state, event.hardwareKey);
    // Marking the key's own state as reported stops the next call from reporting it as a change;
    // pointer events skip this, so a new state they carry comes back as kbModifierChange.
    reportedModifierState = event.state;
    return code;
}

namespace {

// The mouse kind of a pointer event, or -1 when the record has none for it.
int mouseKindOf(const CConsole::TEvent& event) {
    using T = CConsole::TEvent;
    const bool left = event.code == T::LeftButton, right = event.code == T::RightButton;
    switch (event.type) {
    case T::ButtonPress:
        return left ? MouseEvent::LeftPress : right ? MouseEvent::RightPress : -1;
    case T::ButtonRelease:
        return left ? MouseEvent::LeftRelease : right ? MouseEvent::RightRelease : -1;
    case T::Motion:
        return left ? MouseEvent::LeftDrag : right ? MouseEvent::RightDrag : -1;
    case T::DoubleClick:
        // A right double click is reported as a plain right press.
        return left ? MouseEvent::LeftDoubleClick : right ? MouseEvent::RightPress : -1;
    case T::Wheel:
        return MouseEvent::Wheel;
    default:
        return -1;
    }
}

} // namespace

uint32_t CConsole::pointerCodeOf(const TEvent& event, MouseEvent* mouse) {
    // Without a mouse record only kbPointer is returned; an event with no mouse kind yields 0.
    if (!mouse) return kbPointer;
    const int kind = mouseKindOf(event);
    if (kind < 0) return 0;
    mouse->kind = kind;
    mouse->column = event.column;
    mouse->row = event.row;
    mouse->state = static_cast<uint16_t>(event.state);
    // Only the sign of the code counts: negative scrolls by -1, anything else by +1.
    if (kind == MouseEvent::Wheel) mouse->wheel = static_cast<int16_t>(event.code < 0 ? -1 : 1);
    return kbPointer;
}

bool CConsole::escapePressed() {
    // Takes one event without waiting; whatever it is, it is consumed and getKey will not see it.
    std::unique_ptr<TEvent> event = m_eventQueue.pop(0);
    if (!event) return false;
    m_starvedMs = 0;
    currentModifierState = event->state;
    return event->type == TEvent::Key && event->code == static_cast<int32_t>(kbEsc);
}

// --- The current console ----------------------------------------------------------------

uint32_t getKey(MouseEvent* mouse, int timeoutMs) {
    // These give 0 or false when no console is current.
    CConsole* console = CConsole::current();
    return console ? console->getKey(mouse, timeoutMs) : 0;
}

bool keyAvailable() {
    CConsole* console = CConsole::current();
    return console && console->keyAvailable();
}

bool escapePressed() {
    CConsole* console = CConsole::current();
    return console && console->escapePressed();
}
