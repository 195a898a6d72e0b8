#pragma once

#include "tests/support/screen/HeadlessScreen.h"

#include <gtest/gtest.h>

namespace test {

// A fixture with a headless 80 x 25 screen; derive and pass another size to
// the constructor for a different one.
class ScreenTest : public ::testing::Test {
protected:
    explicit ScreenTest(int columns = 80, int rows = 25) : m_screen(columns, rows) {}

    HeadlessScreen& screen() { return m_screen; }
    CConsole& console() { return m_screen.console(); }
    HeadlessWindow& window() { return m_screen.window(); }

    std::string screenText(int x1, int y1, int x2, int y2) const {
        return m_screen.text(x1, y1, x2, y2);
    }
    std::string screenText() const { return m_screen.text(); }
    std::string screenRow(int y) const { return m_screen.row(y); }
    std::string screenAttrs(int x1, int y1, int x2, int y2) const {
        return m_screen.attrs(x1, y1, x2, y2);
    }

    void pushKey(uint32_t code, uint32_t state = 0, uint32_t hardwareKey = 0) {
        m_screen.pushKey(code, state, hardwareKey);
    }
    void pushKeys(std::initializer_list<uint32_t> codes) { m_screen.pushKeys(codes); }
    void pushText(const std::string& utf8) { m_screen.pushText(utf8); }

private:
    HeadlessScreen m_screen;
};

} // namespace test
