/*
 * Runs a chosen user menu entry line by line through an EntryRun, which holds the macro context
 * and its own working directory, starting at the panel's directory. Each line is expanded once in
 * scan mode to ask any prompt and learn whether it is per-file. It is then expanded again for each
 * name it runs for, and each result goes to runOne. A "cd" line moves only that working directory;
 * every other line first changes to it and then goes to the command executor. finish() comes after
 * the last line: it points the panel at the directory if it changed, and prints a newline.
 */
#include "processes/UserMenuRunner.h"

#include "console/CConsole.h"
#include "console/CUserScreen.h"
#include "dialogs/MessageBox.h"
#include "foundation/FileNameCodec.h"
#include "panels/TPanel.h"
#include "processes/CommandExecutor.h"
#include "processes/CommandMacros.h"
#include "processes/MenuStore.h"
#include "processes/UserMenuWindow.h"
#include "shell/Settings.h"

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <unistd.h>
#include <vector>

namespace {

// The names a line runs for: every tagged entry for a per-file line, else
// the current entry's name alone.
std::vector<Westring> namesFor(const TPanel& panel, bool perFile) {
    std::vector<Westring> names;
    // A per-file line with nothing tagged falls through to the current entry, so it still runs
    // once.
    if (perFile && panel.taggedCount > 0) {
        for (int k = 0; k < panel.count; ++k)
            if (panel.entries[k]->tagged) names.emplace_back(panel.entries[k]->name());
        return names;
    }
    const entry* e = panel.current();
    // With no current entry the line still runs once, with an empty name.
    names.emplace_back(e ? Westring(e->name()) : Westring());
    return names;
}

class EntryRun {
public:
    EntryRun(TPanel& active, const UserMenuRunner::Ask& ask)
        : m_panel(active), m_start(CommandExecutor::workingDirectory(active)),
          m_directory(m_start) {
        m_context.active = &active;
        m_context.other = active.other;
        // The setting holds a byte; going through unsigned char keeps a byte above 127 from
        // sign-extending into a negative wchar_t.
        m_context.commandChar =
            static_cast<wchar_t>(static_cast<unsigned char>(settings().CmdChar));
        m_context.ask = ask;
    }

    // 0, or ECANCELED.
    int line(const Westring& text);
    void finish();

private:
    // False when the repetitions of the line end.
    bool runOne(const Westring& command);
    bool changeWorkingDirectory(const Westring& argument);

    TPanel& m_panel;
    CommandMacros::Context m_context;
    Westring m_start;
    Westring m_directory;
};

int EntryRun::line(const Westring& text) {
    // Reset per line, so an answer given to one line's prompt is not reused by the next line.
    m_context.haveAnswer = false;
    m_context.answer.clear();
    bool perFile = false;
    Westring scanned;
    // The scan pass only asks the prompt and reports the per-file macro; its expansion is thrown
    // away, and the later passes reuse the answer instead of asking once per name.
    if (CommandMacros::expand(text, m_context, CommandMacros::kScan, scanned, &perFile) ==
        ECANCELED)
        return ECANCELED;
    for (const Westring& name : namesFor(m_panel, perFile)) {
        m_context.fileName = name;
        Westring command;
        const int error = CommandMacros::expand(text, m_context, CommandMacros::kNormal, command);
        if (error == ECANCELED) return ECANCELED;
        // Any other expansion error is shown once and ends this line's repetitions, but the entry
        // goes on with its next line, since 0 is returned.
        if (error) {
            messageBox(Westring::fromUtf8(strerror(error)), text);
            break;
        }
        if (!runOne(command)) break;
    }
    return 0;
}

bool EntryRun::runOne(const Westring& command) {
    const Westring line = command.trimmed();
    // A cd line starts no process; substr(2) drops the "cd" word, and the rest is resolved against
    // the current working directory.
    if (CommandExecutor::isCd(line)) return changeWorkingDirectory(line.substr(2).trimmed());
    // Each command starts in the entry's own directory, which earlier cd lines may have moved away
    // from the panel's directory.
    if (chdir(FileNameCodec::toBytes(m_directory).c_str()) != 0) {
        messageBox(Westring::fromUtf8(strerror(errno)), m_directory);
        return false;
    }
    const Westring prompt = CommandExecutor::prompt(m_panel, CConsole::current()->columns());
    return CommandExecutor::execute(line, m_panel, prompt, CommandExecutor::kKeepDirectory) == 0;
}

bool EntryRun::changeWorkingDirectory(const Westring& argument) {
    bool quoted = false;
    const Westring name = UserMenuRunner::unquote(argument, quoted);
    Westring target;
    // A failed resolution leaves the directory as it was and ends this line's repetitions.
    if (CommandExecutor::resolveDirectory(m_directory, name, !quoted, target) != 0) return false;
    m_directory = target;
    return true;
}

void EntryRun::finish() {
    // The panel only re-reads and resets its scroll position when a cd actually moved the
    // directory.
    if (!m_directory.sameAs(m_start)) {
        m_panel.previousPath = m_panel.path;
        m_panel.path = m_directory;
        m_panel.quickSearch.clear();
        m_panel.top = m_panel.cursorRow = 0;
        m_panel.reread = m_panel.redraw = true;
    }
    CUserScreen::printText(*CConsole::current(), "\n");
}

} // namespace

int UserMenuRunner::run(const MenuEntry& entry, TPanel& active, const Ask& ask) {
    EntryRun run(active, ask ? ask : Ask(UserMenuWindow::ask));
    int result = 0;
    // The first ECANCELED stops the remaining lines, yet finish still runs, so a cd made before
    // the cancel reaches the panel.
    for (const Westring& line : entry.commands)
        if ((result = run.line(line)) != 0) break;
    run.finish();
    return result;
}

// Example: the word a"b c"\'d gives ab c'd with quoted set; the double quotes group "b c", and the
// backslash outside quotes keeps the single quote literally.
Westring UserMenuRunner::unquote(const Westring& word, bool& quoted) {
    Westring out;
    quoted = false;
    wchar_t quote = 0;
    for (int i = 0; i < word.length(); ++i) {
        const wchar_t c = word[i];
        const wchar_t next = i + 1 < word.length() ? word[i + 1] : 0;
        if (quote == L'\'') {
            if (c == L'\'')
                quote = 0;
            else
                out += c;
        } else if (quote == L'"') {
            if (c == L'"') {
                quote = 0;
            } else if (c == L'\\' && next && wcschr(L"\"\\$`", next)) {
                out += next;
                ++i;
            } else {
                out += c;
            }
        } else if (c == L'\'' || c == L'"') {
            quote = c;
            quoted = true;
        } else if (c == L'\\' && next) {
            quoted = true;
            out += next;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}
