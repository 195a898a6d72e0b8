/*
 * Keeps the find dialog's status row as a small state machine under its own lock. The setters only
 * record data. text() builds the line under the lock, and draw() cuts or pads it to the width and
 * writes it in colour 0 when a refresh event arrives.
 */
#include "find/FindStatusLine.h"

#include "dialogs/Dialog.h"
#include "dialogs/ShortenPath.h"

#include <string>

FindStatusLine::FindStatusLine(Dialog* dialog, int x, int y, int width)
    : DialogElement(dialog, x, y), m_width(width) {
    // The row only shows text, so it never takes the focus.
    setFocusable(false);
}

bool FindStatusLine::handleEvent(const DialogEvent& event) {
    if (event.kind == DialogEvent::kRefresh) draw();
    return false;
}

void FindStatusLine::draw() {
    // Cut to the width and padded with spaces so that a shorter line fully overwrites a longer one
    // drawn before.
    Westring line = text().left(m_width);
    while (line.length() < m_width)
        line += L' ';
    dialog()->writeText(x(), y(), line, dialog()->colour(0));
}

void FindStatusLine::searching(const Westring& directory) {
    m_lock.lock();
    m_state = State::kSearching;
    m_directory = directory;
    m_lock.unlock();
}

void FindStatusLine::toggleBlink() {
    m_lock.lock();
    m_labelShown = !m_labelShown;
    m_lock.unlock();
}

void FindStatusLine::finished(bool stopped, int count, uint64_t bytes) {
    m_lock.lock();
    m_state = stopped ? State::kStopped : State::kComplete;
    m_count = count;
    m_bytes = bytes;
    // A finished search shows its label even if blinking had hidden it.
    m_labelShown = true;
    m_lock.unlock();
}

void FindStatusLine::clear() {
    m_lock.lock();
    m_state = State::kIdle;
    m_lock.unlock();
}

Westring FindStatusLine::text() {
    m_lock.lock();
    Westring line;
    switch (m_state) {
    case State::kIdle:
        break;
    case State::kSearching: {
        Westring directory = m_directory;
        shortenPath(directory, m_width - 14);
        // The blank is as wide as the label, so the path does not shift when it blinks.
        line = Westring(m_labelShown ? L"Searching: " : L"           ") + directory;
        break;
    }
    case State::kComplete:
    case State::kStopped:
        line = Westring(m_state == State::kComplete ? L"Search Complete: " : L"Search Stopped: ") +
               summary(m_count, m_bytes);
        break;
    }
    m_lock.unlock();
    return line;
}

Westring FindStatusLine::summary(int count, uint64_t bytes) {
    const std::string size = std::to_string(bytes);
    // One result gives "1 match uses 512 bytes"; three give "3 matches use 512 bytes".
    const std::string text = count == 1 ? "1 match uses " + size + " bytes"
                                        : std::to_string(count) + " matches use " + size + " bytes";
    return Westring::fromLatin1(text.c_str());
}
