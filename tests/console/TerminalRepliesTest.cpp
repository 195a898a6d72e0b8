/*
 * Attaches a CTerminal to the master side of a raw pseudo-terminal on an 80x25 test screen, writes
 * queries to it as program output and reads the replies from the slave side, where a program would
 * read them. Before each case the terminal is detached and attached again, with the cursor at
 * home, so no mode, region or half-read sequence carries over. Replies are compared byte for byte.
 * Colour replies are built from the console's own palette.
 */
#include "console/CTerminal.h"
#include "console/CUserScreen.h"
#include "console/ColourClasses.h"
#include "tests/support/screen/ScreenTest.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>

// Queries a program writes, and the answers it reads back on its side of a
// real pseudo-terminal.
namespace {

class TerminalRepliesTest : public test::ScreenTest {
protected:
    // cfmakeraw turns off echo and byte translation, so replies reach the slave side exactly as
    // written; if openpty fails only a failure is recorded and both descriptors stay -1.
    TerminalRepliesTest() : ScreenTest(80, 25) {
        termios raw{};
        cfmakeraw(&raw);
        if (openpty(&m_master, &m_slave, nullptr, &raw, nullptr) != 0) ADD_FAILURE() << "no pty";
    }
    // Detach before closing, so the terminal never holds a closed descriptor.
    ~TerminalRepliesTest() override {
        CUserScreen::detachTerminal(console());
        close(m_master);
        close(m_slave);
    }

    CTerminal& start() {
        CUserScreen::detachTerminal(console());
        console().setCursor(0, 0);
        // False asks the terminal not to save scrolled lines.
        return CUserScreen::attachTerminal(console(), m_master, false);
    }

    // What the program reads: everything the terminal answered so far.
    std::string answer() {
        std::string bytes;
        char buffer[256];
        pollfd ready{m_slave, POLLIN, 0};
        // The first poll waits up to a second, the later ones 50 ms, so a reply split over several
        // writes is collected whole; a missing reply costs one second.
        while (poll(&ready, 1, bytes.empty() ? 1000 : 50) > 0) {
            const ssize_t got = read(m_slave, buffer, sizeof buffer);
            if (got <= 0) break;
            bytes.append(buffer, static_cast<size_t>(got));
        }
        return bytes;
    }

    int m_master = -1;
    int m_slave = -1;
};

TEST_F(TerminalRepliesTest, QueriesAreAnsweredAsXtermAnswersThem) {
    // The expected colours come from the palette entries behind the command-line colour class and
    // Red, so they follow any palette change.
    const PaletteEntry& background = console().palette()[backgroundOf(colours[ccCommandLine])];
    const PaletteEntry& foreground = console().palette()[foregroundOf(colours[ccCommandLine])];
    const PaletteEntry& red = console().palette()[Red];
    // Four hex digits per channel: channels 0xffff, 0, 0 give rgb:ffff/0000/0000.
    auto rgb = [](const PaletteEntry& c) {
        char text[32];
        snprintf(text, sizeof text, "rgb:%04x/%04x/%04x", c.red, c.green, c.blue);
        return std::string(text);
    };
    // Positions are 1-based: after "ab\r\n" the cursor is at column 0, row 1, reported as 2;1; in
    // origin mode the row counts from the top of the scroll region.
    struct Case {
        const char* name;
        std::string query;
        std::string answer;
    } cases[] = {
        {"cursor position", "ab\r\n\033[6n", "\033[2;1R"},
        {"cursor position at the last column", "\033[1;80Hx\033[6n", "\033[1;80R"},
        {"cursor position in origin mode", "\033[5;10r\033[?6h\033[2;3H\033[6n", "\033[2;3R"},
        {"extended cursor position", "\033[3;4H\033[?6n", "\033[?3;4R"},
        {"status", "\033[5n", "\033[0n"},
        {"primary device attributes", "\033[c", "\033[?1;2c"},
        {"primary device attributes, zero", "\033[0c", "\033[?1;2c"},
        {"identify", "\033Z", "\033[?1;2c"},
        {"secondary device attributes", "\033[>c", "\033[>0;10;0c"},
        {"terminal parameters", "\033[x", "\033[2;1;1;128;128;1;0x"},
        {"terminal parameters, solicited", "\033[1x", "\033[3;1;1;128;128;1;0x"},
        {"background colour", "\033]11;?\007", "\033]11;" + rgb(background) + "\007"},
        {"foreground colour with ST", "\033]10;?\033\\", "\033]10;" + rgb(foreground) + "\033\\"},
        {"colour by number", "\033]4;1;?\007", "\033]4;1;" + rgb(red) + "\007"},
        {"query split across chunks", "\033[", "\033[1;1R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTerminal& terminal = start();
        terminal.processOutput(c.query.c_str());
        // Only the split case leaves ESC[ pending; "6n" finishes it and the fresh cursor at home
        // is reported as 1;1.
        if (!terminal.idle()) terminal.processOutput("6n");
        EXPECT_EQ(answer(), c.answer);
    }
}

TEST_F(TerminalRepliesTest, UnknownQueriesGetNoAnswer) {
    CTerminal& terminal = start();
    // Setting OSC 11 to a value, a palette index that does not exist and the other unknown forms
    // all produce nothing, and none of them leaves state that would swallow the final ESC[6n.
    terminal.processOutput("\033[=c\033[?15n\033[18t\033]11;rgb:0/0/0\007\033]4;99;?\007\033[6n");
    EXPECT_EQ(answer(), "\033[1;1R"); // only the last query
}

} // namespace
