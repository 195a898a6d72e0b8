/*
 * Builds a background shell line that opens a directory in the first graphical file manager found
 * on the child's search path, and starts it.
 */
#include "processes/GuiFileWindow.h"

#include "panels/TPanel.h"
#include "processes/CommandRunner.h"
#include "processes/ProgramLocator.h"
#include "processes/ShellQuote.h"

namespace {

struct FileManager {
    const wchar_t* program;
    const wchar_t* arguments; // "!" stands for the directory
};

constexpr FileManager kManagers[] = {
    {L"xdg-open", L"!"},
    {L"nautilus", L"--browser !"},
    {L"dolphin", L"!"},
};

} // namespace

Westring GuiFileWindow::command(const Westring& directory) {
    for (const FileManager& manager : kManagers) {
        const Westring path = ProgramLocator::find(manager.program);
        if (path.empty()) continue;
        Westring arguments = manager.arguments;
        // Each table entry holds exactly one "!", which becomes the quoted directory: nautilus at
        // /usr/bin/nautilus and "/home/u" give '/usr/bin/nautilus' --browser '/home/u' &.
        const int mark = arguments.find(L'!');
        arguments.replace(mark, 1, ShellQuote::quote(ShellQuote::asArgument(directory)).c_str());
        return ShellQuote::quote(path) + L" " + arguments + L" &";
    }
    return Westring();
}

bool GuiFileWindow::open(TPanel& active) {
    const Westring line = command(active.path);
    if (line.empty()) return false;
    // A background line starts detached, without the user screen.
    CommandRunner::run(line);
    return true;
}
