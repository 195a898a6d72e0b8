/*
 * Runs a command line for a panel. cd, vcd and set are handled here; anything else goes to
 * CommandRunner on the user screen while the panel windows are hidden. Hooks decide how panels are
 * hidden and shown and which console title is restored, and setHooks replaces only the hooks it is
 * given. cd resolves its argument against the panel's path with environment expansion and falls
 * back to the directory tree. vcd runs an external program whose output file names the directory
 * to change to. After any external command, the panel and the other panel are marked for
 * re-reading.
 */
#include "processes/CommandExecutor.h"

#include "console/CConsole.h"
#include "console/CUserScreen.h"
#include "console/Win.h"
#include "dialogs/MessageBox.h"
#include "dialogs/ShortenPath.h"
#include "foundation/FileNameCodec.h"
#include "foundation/StaleTemporaries.h"
#include "panels/CTreeSet.h"
#include "panels/PanelArchive.h"
#include "panels/PanelNavigation.h"
#include "panels/TPanel.h"
#include "processes/CommandRunner.h"
#include "processes/ShellQuote.h"
#include "processes/TempList.h"
#include "shell/EnvironmentTable.h"
#include "shell/Settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Only windows whose hidden state differs are touched; a null other panel is skipped.
void setPanelWindowsHidden(TPanel& panel, bool hidden) {
    for (TPanel* p : {&panel, panel.other}) {
        if (p && p->window && p->window->isHidden() != hidden) p->window->setHidden(hidden);
    }
}

// The defaults live in a function-local static, so they exist before any setHooks call.
CommandExecutor::Hooks& hooks() {
    static CommandExecutor::Hooks hooks{
        [](TPanel& panel) { setPanelWindowsHidden(panel, true); },
        [](TPanel& panel) { setPanelWindowsHidden(panel, false); },
        [] { return Westring(L"Varnel"); },
    };
    return hooks;
}

// A private directory for the vcd result file; removed with the file.
class ResultFile {
public:
    // mkdtemp replaces the XXXXXX and creates the directory with mode 0700. On failure the
    // directory stays empty and valid() is false, and vcd reports errno right away.
    ResultFile() {
        Estring pattern = FileNameCodec::toBytes(TempList::directory()) + "/vncdXXXXXX";
        if (!mkdtemp(pattern.buffer(pattern.length()))) return;
        m_directory = pattern;
        StaleTemporaries::hold(m_directory); // a start while the command runs keeps it
    }
    // The file goes before the directory because rmdir removes only empty directories. When the
    // command never wrote the file, unlink fails and rmdir still removes the empty directory.
    ~ResultFile() {
        if (m_directory.empty()) return;
        StaleTemporaries::release(m_directory);
        unlink(path().c_str());
        rmdir(m_directory.c_str());
    }
    bool valid() const { return !m_directory.empty(); }
    Estring path() const { return m_directory + "/vn2cd.$$$"; }

private:
    Estring m_directory;
};

} // namespace

// Only non-empty members of newHooks replace the current ones.
void CommandExecutor::setHooks(Hooks newHooks) {
    if (newHooks.showUserScreen) hooks().showUserScreen = std::move(newHooks.showUserScreen);
    if (newHooks.showPanels) hooks().showPanels = std::move(newHooks.showPanels);
    if (newHooks.programTitle) hooks().programTitle = std::move(newHooks.programTitle);
}

// Accepts "cd", "cd x" and "cd..", but not "cdrom". When the line starts with "cd" and is not
// exactly "cd", it has at least three characters, so line[2] exists.
bool CommandExecutor::isCd(const Westring& line) {
    return line == L"cd" || (line.startsWith(L"cd") && (line[2] == L' ' || line[2] == L'.'));
}

bool CommandExecutor::isVcd(const Westring& line) {
    return line == L"vcd" || line.startsWith(L"vcd ");
}

// The '=' must come after index 4, so "set A=1" (with '=' at 5) passes, while a line without '='
// or with '=' right after "set " does not.
bool CommandExecutor::isSet(const Westring& line) {
    return line.startsWith(L"set ") && line.find(L'=') > 4;
}

// The line is trimmed before the tests, so leading blanks do not hide a built-in. cd's error codes
// are flattened to 0 or -1.
int CommandExecutor::execute(const Westring& commandLine, TPanel& panel, const Westring& prompt,
                             int flags) {
    const Westring line = commandLine.trimmed();
    if (isCd(line)) return changeDirectory(panel, line.substr(2)) == 0 ? 0 : -1;
    if (isVcd(line)) return vcd(line, panel);
    if (isSet(line)) return set(line);
    return runOnUserScreen(line, panel, prompt, flags);
}

// Every double quote is removed, not only the outer pair, so cd "my dir" names my dir.
int CommandExecutor::changeDirectory(TPanel& panel, const Westring& argument) {
    Westring text = argument.trimmed();
    for (int quote; (quote = text.find(L'"')) >= 0;)
        text.erase(quote, 1);
    Westring target;
    if (const int error = resolveDirectory(panel.path, text, true, target)) return error;
    // previousPath changes only on a real move, so a cd to the current directory keeps the earlier
    // one.
    if (!target.sameAs(panel.path)) panel.previousPath = panel.path;
    panel.path = target;
    panel.quickSearch.clear();
    // Scroll and cursor are reset, and reread makes the panel list the new directory.
    panel.top = panel.cursorRow = 0;
    panel.reread = true;
    panel.redraw = true;
    return 0;
}

// An empty argument is treated as "~". expand selects session-environment expansion of the text
// before it is normalised against base.
int CommandExecutor::resolveDirectory(const Westring& base, const Westring& argument, bool expand,
                                      Westring& target) {
    Westring text = argument;
    if (text.empty()) text = L"~";
    const Westring name = expand ? FileNameCodec::toWide(sessionEnvironment().expand(
                                       FileNameCodec::toBytes(text).c_str()))
                                 : text;
    target = PanelNavigation::normalise(base, name);
    if (target.empty() || target.length() > TPanel::kMaxPath) {
        messageBox(L"Invalid path", text.c_str());
        return EINVAL;
    }
    // A name that is no directory here may still be one the tree knows.
    // Break while a file system does not answer leaves the panel as it is.
    int code = PanelNavigation::statDirectory(target);
    // EINTR (Break) skips the tree fallback and returns without a message. The fallback looks up
    // the expanded name, not the normalised target.
    if (code != 0 && code != EINTR) {
        target = CTreeSet::instance().lookup(name);
        code = target.empty() ? ENOENT : PanelNavigation::statDirectory(target);
    }
    if (code == EINTR) return EINTR;
    if (code != 0) {
        messageBox(L"Invalid directory", text.c_str());
        return ENOENT;
    }
    return 0;
}

// The name lies between "set " and '=' and is trimmed; the value is everything after '=',
// untrimmed. Example: "set A = 1" sets A to " 1".
int CommandExecutor::set(const Westring& line) {
    const int equals = line.find(L'=');
    const Westring name = line.substr(4, equals - 4).trimmed();
    const Westring value = line.substr(equals + 1);
    sessionEnvironment().set(FileNameCodec::toBytes(name).c_str(),
                             FileNameCodec::toBytes(value).c_str());
    return 0;
}

// The ResultFile is destroyed at each return, which deletes the output file and its directory.
int CommandExecutor::vcd(const Westring& line, TPanel& panel) {
    ResultFile result;
    if (!result.valid()) {
        messageBox(Westring::fromUtf8(strerror(errno)), TempList::directory());
        return -1;
    }
    // substr(3) drops "vcd". The output is redirected into the quoted result path.
    const Westring command = L"roveza.exe " + line.substr(3).trimmed() + L" > " +
                             ShellQuote::quote(FileNameCodec::toWide(result.path()));
    const int code = runOnUserScreen(command, panel, Westring(), 0);
    FILE* file = fopen(result.path().c_str(), "r");
    if (!file) return code;
    // At most 1023 bytes are read and zero-terminated. The directory is the text after the first
    // '"', up to the next '"' if there is one, with trailing CR and LF removed. For example, a
    // file holding "/srv" in quotes gives /srv.
    char buffer[1024] = {};
    const size_t got = fread(buffer, 1, sizeof buffer - 1, file);
    fclose(file);
    buffer[got] = 0;
    const char* quote = strchr(buffer, '"');
    if (!quote) return code;
    Estring directory(quote + 1);
    const int end = directory.find('"');
    if (end >= 0) directory.truncate(end);
    while (!directory.empty() && (directory.endsWith("\n") || directory.endsWith("\r")))
        directory.truncate(directory.length() - 1);
    // The directory is re-quoted so that changeDirectory strips the quotes and keeps any blanks.
    // This returns the command's own code on success and -1 when the change fails.
    return changeDirectory(panel, L"\"" + FileNameCodec::toWide(directory) + L"\"") == 0 ? code
                                                                                         : -1;
}

// Without kKeepDirectory, a failed chdir shows the error and nothing runs. Otherwise the user
// screen is shown, the bottom two rows are cleared and the prompt and line echoed there, and the
// title is set. The command then runs, the title is restored, a newline (two with kExtraLineFeed)
// is printed, the panels are shown again and both panels are marked for re-reading.
int CommandExecutor::runOnUserScreen(const Westring& line, TPanel& panel, const Westring& prompt,
                                     int flags) {
    const Westring directory = workingDirectory(panel);
    if (!(flags & kKeepDirectory) && chdir(FileNameCodec::toBytes(directory).c_str()) != 0) {
        const int error = errno;
        messageBox(Westring::fromUtf8(strerror(error)), directory);
        return -1;
    }
    CConsole& console = *CConsole::current();
    hooks().showUserScreen(panel);
    const int rows = console.rows(), columns = console.columns();
    console.beginUpdate();
    console.fillArea(0, rows - 2, columns, 2, console.userScreenAttribute());
    console.writeText(0, rows - 2, prompt + line, console.userScreenAttribute());
    console.endUpdate();
    console.setTitle(L"Varnel: " + line);
    const int result = CommandRunner::run(line);
    console.setTitle(hooks().programTitle());
    CUserScreen::printText(console, (flags & kExtraLineFeed) ? "\n\n" : "\n");
    hooks().showPanels(panel);
    panel.reread = true;
    if (panel.other) panel.other->reread = true;
    return result;
}

// Inside an archive, commands run in the archive's host directory.
Westring CommandExecutor::workingDirectory(const TPanel& panel) {
    return panel.inArchive() ? panel.archive->hostDirectory() : panel.path;
}

// An info panel or a tree-style panel shows the other panel's path when there is one. With
// PathPrompt off, only the first two characters are kept. The text is then shortened to half the
// width minus one before the ">"; for example, 80 columns allow 39 characters.
Westring CommandExecutor::prompt(const TPanel& active, int columns) {
    const bool showsOther = (active.kind == kPanelInfo || active.style == Settings::kStyleTree) &&
                            active.other != nullptr;
    Westring text = showsOther ? active.other->path : active.path;
    if (!settings().PathPrompt) text = text.left(2);
    shortenPath(text, columns / 2 - 1);
    return text + L">";
}
