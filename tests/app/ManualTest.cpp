// The HTML manual is built with the program and describes every key the main
// loop binds and every setting of vn.ini.
#include "AppFixture.h"

#include "app/KeyTable.h"
#include "console/KeyCodes.h"
#include "shell/ConfigOptions.h"
#include "shell/Settings.h"

#include <fstream>
#include <map>
#include <sstream>

namespace test {
namespace {

// Reads the manual from the build tree into one string. If the file is missing, the stream yields
// nothing, so the result is empty and each test stops at its emptiness assertion.
std::string manualText() {
    std::ifstream in(std::string(VARNEL_BUILD_DIR) + "/doc/manual/index.html");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Formats a key code for SCOPED_TRACE, so a failing key is reported by its number: 255 gives
// "0xff".
std::string hex(uint32_t code) {
    std::ostringstream out;
    out << "0x" << std::hex << code;
    return out.str();
}

// The name of a key as the manual writes it ("Ctrl-Shift-F5", "Grey +");
// empty for a code this function does not know.
std::string keyName(uint32_t code) {
    // The map is searched before the rules below, so an entry here wins over the Ctrl-letter,
    // function-key and digit rules for the same code.
    static const std::map<uint32_t, std::string> named = {
        {kbEnter, "Enter"},
        {kbTab, "Tab"},
        {kbShiftTab, "Shift-Tab"},
        {kbEsc, "Esc"},
        {kbCtrlEnter, "Ctrl-Enter"},
        {0x7F, "Ctrl-Backspace"},
        {0x1C, "Ctrl-\\"},
        {0x1D, "Ctrl-]"},
        {0x1F, "Ctrl--"},
        {0x2001C, "Ctrl-Shift-\\"},
        {kbAltEnter, "Alt-Enter"},
        {kbCtrlShiftEnter, "Ctrl-Shift-Enter"},
        {kbCtrlShiftJ, "Ctrl-Shift-J"},
        {kbCtrlShiftF, "Ctrl-Shift-F"},
        {kbCtrlI, "Ctrl-I"},
        {kbCtrlM, "Ctrl-M"},
        {kbCtrlShiftM, "Ctrl-Shift-M"},
        {0x10101, "Backspace"},
        {kbAltBackspace, "Alt-Backspace"},
        {0x1002B, "Alt-\\"},
        {kbHome, "Home"},
        {kbEnd, "End"},
        {kbUp, "Up"},
        {kbDown, "Down"},
        {kbLeft, "Left"},
        {kbRight, "Right"},
        {kbPgUp, "PgUp"},
        {kbPgDn, "PgDn"},
        {kbIns, "Ins"},
        {kbDel, "Del"},
        {kbCtrlIns, "Ctrl-Ins"},
        {kbShiftIns, "Shift-Ins"},
        {kbCtrlDel, "Ctrl-Del"},
        {kbCtrlPgUp, "Ctrl-PgUp"},
        {kbCtrlPgDn, "Ctrl-PgDn"},
        {kbCtrlHome, "Ctrl-Home"},
        {kbCtrlEnd, "Ctrl-End"},
        {kbCtrlLeft, "Ctrl-Left"},
        {kbCtrlRight, "Ctrl-Right"},
        {kbCtrlUp, "Ctrl-Up"},
        {kbCtrlDown, "Ctrl-Down"},
        {kbAltUp, "Alt-Up"},
        {kbAltDown, "Alt-Down"},
        {kbAltLeft, "Alt-Left"},
        {kbAltRight, "Alt-Right"},
        {0x40002A, "Grey *"},
        {0x40002B, "Grey +"},
        {0x40002D, "Grey -"},
        {0x10090, "Ctrl-Grey +"},
        {0x1008E, "Ctrl-Grey -"},
        {0x30090, "Ctrl-Shift-Grey +"},
        {0x3008E, "Ctrl-Shift-Grey -"},
        {0x1004E, "Alt-Grey +"},
    };
    if (auto it = named.find(code); it != named.end()) return it->second;
    // Codes 1 to 26 become Ctrl-A to Ctrl-Z. For example, code 3 gives 'A' + 2, which is "Ctrl-C".
    if (code >= 1 && code <= 26) return std::string("Ctrl-") + static_cast<char>('A' + code - 1);
    // Each of F1 to F12 is tried in the six modifier forms that the kbFn family builds, and the
    // first match names the key.
    for (int n = 1; n <= 12; ++n) {
        const std::string f = "F" + std::to_string(n);
        if (code == kbFn(n)) return f;
        if (code == kbShiftFn(n)) return "Shift-" + f;
        if (code == kbCtrlFn(n)) return "Ctrl-" + f;
        if (code == kbAltFn(n)) return "Alt-" + f;
        if (code == kbCtrlShiftFn(n)) return "Ctrl-Shift-" + f;
        if (code == kbAltShiftFn(n)) return "Alt-Shift-" + f;
    }
    // Ctrl with a digit of the main keyboard or the keypad, with or without Shift.
    const uint32_t digitBase = code & ~0x20000u;
    // Bit 0x20000 is read as Shift and cleared from digitBase. So 0x60003 leaves base 0x40003 and
    // gives "Ctrl-Shift-3", while 0x40035 gives "Ctrl-5".
    const std::string shift = code & 0x20000u ? "Shift-" : "";
    if (digitBase >= 0x40000 && digitBase <= 0x40009)
        return "Ctrl-" + shift + std::to_string(digitBase - 0x40000);
    if (digitBase >= 0x40030 && digitBase <= 0x40039)
        return "Ctrl-" + shift + std::to_string(digitBase - 0x40030);
    // An empty result makes the key-table test fail with its own message.
    return std::string();
}

TEST(Manual, IsBuiltAsOneHtmlPageWithContents) {
    const std::string html = manualText();
    ASSERT_FALSE(html.empty()) << "the manual was not built";
    // rfind at position 0 is a prefix test, so the doctype must open the page.
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("<title>The Varnel Manual</title>"), std::string::npos);
    EXPECT_NE(html.find("<a href=\"#c1\">"), std::string::npos);
    EXPECT_NE(html.find("</html>"), std::string::npos);
}

TEST_F(AppTest, ManualNamesEveryKeyOfTheMainKeyTable) {
    const std::string html = manualText();
    ASSERT_FALSE(html.empty());
    start();
    // Every code bound in the main loop's key table after start() must have a name and appear in
    // the manual.
    for (uint32_t code : loop().keys().codes()) {
        if (code >= 0x100000) continue; // menu items: named with their menus
        const std::string name = keyName(code);
        SCOPED_TRACE(hex(code));
        ASSERT_FALSE(name.empty()) << "a key this test cannot name";
        // Whole names only: "F1" must not be found inside "Ctrl-F1" or "F10".
        bool found = false;
        // Occurrences are tried until one stands alone. The character before must be neither a
        // hyphen nor alphanumeric, and the one after must not be alphanumeric. The character after
        // may be a hyphen only if the name ends in one, as "Ctrl--" does. "F1" inside "Ctrl-F1"
        // fails on the hyphen before it, and inside "F10" on the digit after it; a match at either
        // end of the page counts as bordered by a space.
        for (size_t at = html.find(name); at != std::string::npos && !found;
             at = html.find(name, at + 1)) {
            const char before = at ? html[at - 1] : ' ';
            const char after = at + name.size() < html.size() ? html[at + name.size()] : ' ';
            found = before != '-' && !isalnum(static_cast<unsigned char>(before)) &&
                    !isalnum(static_cast<unsigned char>(after)) &&
                    (after != '-' || name.back() == '-');
        }
        EXPECT_TRUE(found) << name;
    }
}

TEST(Manual, DescribesEverySettingOfTheConfigurationFile) {
    const std::string html = manualText();
    ASSERT_FALSE(html.empty());
    Settings defaults;
    defaults.reset();
    // Only key names are compared, so the colour table passed to writeAll can stay zeroed.
    uint8_t colours[18] = {};
    std::string written;
    ConfigOptions::writeAll(defaults, colours, written);
    std::istringstream lines(written);
    for (std::string line; std::getline(lines, line);) {
        // The key is the text before '='. A line without '=' makes find return npos, and then
        // substr keeps the whole line.
        const std::string key = line.substr(0, line.find('='));
        EXPECT_NE(html.find(key), std::string::npos) << key;
    }
}

} // namespace
} // namespace test
