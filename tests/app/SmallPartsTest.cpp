/*
 * Tests small helpers that need no running program: the shell text of the exit-directory file,
 * single-word shell quoting, the symlink dialog's path/name toggle, clock formatting, screen size
 * toggles, the function-key label row, Alt-key characters and the window title. Most tests call a
 * static function and compare what it returns. One test writes the exit file and has a real sh
 * source it, to show the quoting holds up in practice.
 */
#include "app/AltCharacters.h"
#include "app/Clock.h"
#include "app/ExitDirectoryFile.h"
#include "app/LabelRow.h"
#include "app/ProgramCommands.h"
#include "app/ShellWord.h"
#include "app/SymlinkCommand.h"
#include "app/WindowTitle.h"
#include "console/KeyCodes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Copies the UTF-8 form into a std::string so EXPECT_EQ compares contents and prints readable text
// on failure.
std::string utf8(const Westring& text) {
    return text.toUtf8().c_str();
}

TEST(ExitDirectoryFile, QuotesThePathForAShellAndEndsLinesWithCrLf) {
    // The ' #' before \r\n makes the carriage return part of a comment, so sh, which ends lines at
    // \n only, never reads it as part of the path.
    EXPECT_STREQ(ExitDirectoryFile::contents(L"/home/u/my dir").c_str(),
                 "cd -- '/home/u/my dir' #\r\n");
    // A single quote inside the path closes the quoting, adds an escaped quote and reopens it
    // (written '\\'' in the literal), so ; and $( ) stay plain text.
    EXPECT_STREQ(ExitDirectoryFile::contents(L"/tmp/it's;$(x)").c_str(),
                 "cd -- '/tmp/it'\\''s;$(x)' #\r\n");
}

TEST(SymlinkCommand, DestinationFieldTogglesBetweenPathAndName) {
    // An absolute path becomes its last component; a bare name is joined to the second argument
    // with a slash.
    EXPECT_EQ(utf8(SymlinkCommand::toggleForm(L"/home/u/target", L"/tmp")), "target");
    EXPECT_EQ(utf8(SymlinkCommand::toggleForm(L"target", L"/tmp")), "/tmp/target");
}

// The file is meant to be sourced by the shell that started the program:
// it must bring that shell exactly to the directory, whatever the name holds.
TEST(ExitDirectoryFile, ShellThatSourcesItEndsInTheDirectory) {
    test::TempDir dir;
    // A quote, spaces, $, ; and backticks would each change the cd if the quoting failed.
    std::string odd = dir.mkdir("it's a $dir; `x`");
    std::string file = dir / "exit.sh";
    ASSERT_EQ(
        ExitDirectoryFile::write(Westring::fromUtf8(file.c_str()), Westring::fromUtf8(odd.c_str())),
        0);
    // Starting from / means pwd can only print the test directory if the sourced cd reached it.
    std::string command = "cd / && . '" + file + "' && pwd";
    FILE* shell = popen(("sh -c \"" + command + "\"").c_str(), "r");
    ASSERT_NE(shell, nullptr);
    char line[512] = {};
    ASSERT_NE(fgets(line, sizeof line, shell), nullptr);
    pclose(shell);
    // fgets keeps the newline, so the expected line is the directory followed by \n.
    EXPECT_EQ(std::string(line), odd + "\n");
}

TEST(ExitDirectoryFile, UnopenableFileIsAnError) {
    // The parent directory does not exist, so opening fails and write returns non-zero.
    EXPECT_NE(ExitDirectoryFile::write(L"/nonexistent-dir/x", L"/tmp"), 0);
}

TEST(Clock, FormatsBothTimeModes) {
    std::tm t{};
    t.tm_hour = 0;
    t.tm_min = 5;
    // In 24-hour mode the hour is zero-padded. In 12-hour mode hour 0 shows as 12 with 'a',
    // single-digit hours are padded with a space, and 12 or later is marked 'p'.
    EXPECT_EQ(utf8(Clock::format(t, 24)), "00:05");
    EXPECT_EQ(utf8(Clock::format(t, 12)), "12:05a");
    t.tm_hour = 13;
    EXPECT_EQ(utf8(Clock::format(t, 12)), " 1:05p");
    t.tm_hour = 12;
    EXPECT_EQ(utf8(Clock::format(t, 12)), "12:05p");
}

TEST(ScreenToggles, LinesAndColumns) {
    // Traced cases: from 25 lines the result is 43 when the second value is 43, otherwise 50. From
    // 50 it is 60 when the second value is 60, otherwise 25. 30 behaves like 25 and 60 like 50.
    EXPECT_EQ(ProgramCommands::toggledLines(25, 0), 50);
    EXPECT_EQ(ProgramCommands::toggledLines(25, 43), 43);
    EXPECT_EQ(ProgramCommands::toggledLines(25, 60), 50);
    EXPECT_EQ(ProgramCommands::toggledLines(50, 0), 25);
    EXPECT_EQ(ProgramCommands::toggledLines(50, 60), 60);
    EXPECT_EQ(ProgramCommands::toggledLines(30, 0), 50);
    EXPECT_EQ(ProgramCommands::toggledLines(60, 0), 25);
    // Widths swap between 80 and 132; any other width goes back to 80.
    EXPECT_EQ(ProgramCommands::toggledColumns(80), 132);
    EXPECT_EQ(ProgramCommands::toggledColumns(132), 80);
    EXPECT_EQ(ProgramCommands::toggledColumns(100), 80);
}

TEST(LabelRow, SetsFollowModifiersAndMouseColumns) {
    // Label indexes count from zero while the text starts with the one-based key number, so index
    // 9 with no modifier is "10Quit". setIndex picks the set from the modifier bits.
    EXPECT_STREQ(LabelRow::label(LabelRow::setIndex(0), 9), "10Quit");
    EXPECT_STREQ(LabelRow::label(LabelRow::setIndex(modAlt), 0), "1Left");
    EXPECT_STREQ(LabelRow::label(LabelRow::setIndex(modCtrl | modShift), 4), "5SymLnk");
    EXPECT_STREQ(LabelRow::label(LabelRow::setIndex(modShift | modAlt), 8), "9ColChg");
    // On an 80-column row, column 0 is key 0, column 79 is key 9 and column 16 is key 2, about
    // eight columns per key.
    EXPECT_EQ(LabelRow::keyAtColumn(0, 80), 0);
    EXPECT_EQ(LabelRow::keyAtColumn(79, 80), 9);
    EXPECT_EQ(LabelRow::keyAtColumn(16, 80), 2);
    // keyCode turns an index back into a key code using the same modifiers, so index 4 with
    // Ctrl+Shift is Ctrl+Shift+F5.
    EXPECT_EQ(LabelRow::keyCode(9, 0), kbF10);
    EXPECT_EQ(LabelRow::keyCode(4, modCtrl | modShift), kbCtrlShiftFn(5));
    EXPECT_EQ(LabelRow::keyCode(0, modAlt | modShift), kbAltShiftFn(1));
}

TEST(ShellWord, QuotesOnlyWhatAShellWouldRead) {
    // Letters, digits, '-', '_' and '.' pass unquoted; a space forces single quotes.
    EXPECT_EQ(utf8(ShellWord::quote(L"plain-name_1.txt")), "plain-name_1.txt");
    EXPECT_EQ(utf8(ShellWord::quote(L"two words")), "'two words'");
    // Quotes do not stop option parsing: such a name gets "./".
    EXPECT_EQ(utf8(ShellWord::quote(L"-rf")), "./-rf");
    // When both rules apply, the ./ goes inside the quotes.
    EXPECT_EQ(utf8(ShellWord::quote(L"-a b")), "'./-a b'");
    EXPECT_EQ(utf8(ShellWord::quote(L"a'b;c")), "'a'\\''b;c'");
}

TEST(AltCharacters, MapsAltKeysToCharacters) {
    // Alt with a letter, a digit or the period gives that character; a key with no character gives
    // 0.
    EXPECT_EQ(AltCharacters::characterOf(kbAlt('z')), L'z');
    EXPECT_EQ(AltCharacters::characterOf(kbAltDigit(0)), L'0');
    EXPECT_EQ(AltCharacters::characterOf(kbAltPeriod), L'.');
    EXPECT_EQ(AltCharacters::characterOf(kbAltF1), 0);
}

TEST(WindowTitle, ProgramTitleCarriesTheVersion) {
    EXPECT_EQ(utf8(WindowTitle::programTitle()), std::string("Varnel V") + WindowTitle::version());
}

} // namespace
