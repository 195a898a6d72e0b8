#include "tests/support/screen/HeadlessScreen.h"

#include "console/Win.h"
#include "foundation/Utf8.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace test {

HeadlessScreen::HeadlessScreen(int columns, int rows)
    : m_console(std::make_unique<CConsole>()), m_previous(CConsole::current()) {
    resetColours();
    Win::setShadows(true);
    breakFlag = BreakOff;
    m_console->setUserScreenAttribute(colours[ccCommandLine]);
    auto window = std::make_unique<HeadlessWindow>(*m_console);
    m_window = window.get();
    m_window->setFailureHandler([](const std::string& message) { ADD_FAILURE() << message; });
    m_console->setWindow(std::move(window));
    m_console->resize(columns, rows);
    m_window->resetCounts();
    CConsole::setCurrent(m_console.get());
}

HeadlessScreen::~HeadlessScreen() {
    m_console.reset();
    CConsole::setCurrent(m_previous);
}

std::string HeadlessScreen::text(int x1, int y1, int x2, int y2) const {
    std::string out;
    for (int y = y1; y <= y2; ++y) {
        if (y > y1) out += '\n';
        for (int x = x1; x <= x2; ++x) {
            // The right half of a two-cell character shows nothing of its own.
            const uint32_t ch = m_console->cellAt(x, y).ch;
            if (isContinuationCell(ch)) continue;
            char bytes[4];
            const int length = Utf8::encodeChar(static_cast<wchar_t>(characterOf(ch)), bytes);
            out.append(bytes, static_cast<size_t>(length));
        }
    }
    return out;
}

std::string HeadlessScreen::attrs(int x1, int y1, int x2, int y2) const {
    std::string out;
    for (int y = y1; y <= y2; ++y) {
        if (y > y1) out += '\n';
        for (int x = x1; x <= x2; ++x) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X", m_console->cellAt(x, y).attr);
            if (x > x1) out += ' ';
            out += hex;
        }
    }
    return out;
}

void HeadlessScreen::pushKey(uint32_t code, uint32_t state, uint32_t hardwareKey) {
    m_console->postKey(code, state, hardwareKey);
}

void HeadlessScreen::pushKeys(std::initializer_list<uint32_t> codes) {
    for (uint32_t code : codes)
        pushKey(code);
}

void HeadlessScreen::pushText(const std::string& utf8) {
    Westring wide;
    Utf8::decode(utf8.c_str(), wide);
    for (int i = 0; wide[i]; ++i)
        pushKey(static_cast<uint32_t>(wide[i]));
}

void HeadlessScreen::pushModifiers(uint32_t state) {
    pushKey(kbModifierChange, state);
}

void HeadlessScreen::pushPress(int column, int row, int button, uint32_t state) {
    m_console->postPointer(CConsole::TEvent::ButtonPress, button, state, column, row);
}

void HeadlessScreen::pushRelease(int column, int row, int button, uint32_t state) {
    m_console->postPointer(CConsole::TEvent::ButtonRelease, button, state, column, row);
}

void HeadlessScreen::pushClick(int column, int row, int button, uint32_t state) {
    pushPress(column, row, button, state);
    pushRelease(column, row, button, state);
}

void HeadlessScreen::pushDoubleClick(int column, int row, int button, uint32_t state) {
    m_console->postPointer(CConsole::TEvent::DoubleClick, button, state, column, row);
}

void HeadlessScreen::pushDrag(int column, int row, int button, uint32_t state) {
    m_console->postPointer(CConsole::TEvent::Motion, button, state, column, row);
}

void HeadlessScreen::pushWheel(int column, int row, int direction, uint32_t state) {
    m_console->postPointer(CConsole::TEvent::Wheel, direction < 0 ? -1 : 1, state, column, row);
}

std::string picture(const char* text) {
    std::string s(text ? text : "");
    if (!s.empty() && s[0] == '\n') s.erase(0, 1);
    return s;
}

std::string withoutTrailingBlanks(const std::string& text) {
    std::string out;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        line.erase(line.find_last_not_of(' ') + 1);
        out += line;
        if (end == std::string::npos) return out;
        out += '\n';
        start = end + 1;
    }
}

} // namespace test
