/*
 * Turns panel actions into command lines and passes them to CommandExecutor::execute, with a
 * prompt sized to the console width. An entry's command comes from its association, expanded
 * through CommandMacros with both panels, the command character and the current name. Failing an
 * association, the entry's own quoted path is used when it is executable. The manual opens through
 * the first browser found, with the path percent-encoded into a file URL. A separate-session line
 * wraps a command in the Background template.
 */
#include "processes/CommandActions.h"

#include "archives/ArchiveMemberCopy.h"
#include "console/CConsole.h"
#include "foundation/FileNameCodec.h"
#include "panels/TPanel.h"
#include "processes/Associations.h"
#include "processes/CommandExecutor.h"
#include "processes/CommandMacros.h"
#include "processes/ProgramLocator.h"
#include "processes/ShellQuote.h"
#include "shell/Settings.h"

#include <cctype>
#include <cstring>

namespace {

Westring promptFor(TPanel& active) {
    return CommandExecutor::prompt(active, CConsole::current()->columns());
}

// Returns null for no entry, a directory or the parent entry, so file-only actions refuse them.
const entry* currentFile(const TPanel& active) {
    const entry* e = active.current();
    if (!e || e->isDirectory() || e->isParent()) return nullptr;
    return e;
}

// A slash is added only when the path lacks a trailing one, so "/" with "a" gives "/a".
Westring fullPath(const TPanel& panel, const entry& e) {
    Westring path = panel.path;
    if (!path.endsWith(L"/")) path += L'/';
    return path + e.name();
}

CommandMacros::Context contextFor(TPanel& active) {
    CommandMacros::Context context;
    context.active = &active;
    context.other = active.other;
    // The cast through unsigned char maps a CmdChar byte above 127 to the same Latin-1 code point
    // instead of a negative value.
    context.commandChar = static_cast<wchar_t>(static_cast<unsigned char>(settings().CmdChar));
    // The name is set for any current entry, directories included.
    if (const entry* e = active.current()) context.fileName = e->name();
    return context;
}

} // namespace

int CommandActions::runCommandLine(const Westring& line, TPanel& active, RunMode mode) {
    const Westring command = mode == kRunSeparateSession ? separateSession(line) : line;
    return CommandExecutor::execute(command, active, promptFor(active), 0);
}

// An association takes precedence over the execute bit. A macro expansion error yields an empty
// command rather than falling back to the file itself, so openEntry then runs nothing.
Westring CommandActions::entryCommand(TPanel& active) {
    const entry* e = currentFile(active);
    if (!e) return Westring();
    const Westring association = Associations::forEntry(*e);
    if (!association.empty()) {
        CommandMacros::Context context = contextFor(active);
        Westring command;
        const int error =
            CommandMacros::expand(association, context, CommandMacros::kAssociation, command);
        return error ? Westring() : command;
    }
    // A member of an archive runs from its local copy.
    const Westring path =
        active.inArchive() ? ArchiveMemberCopy::localFile(active, e->name()) : fullPath(active, *e);
    // An empty path is never tested. Quoting keeps blanks and shell characters in the name intact.
    if (!path.empty() && ProgramLocator::isExecutable(path)) return ShellQuote::quote(path);
    return Westring();
}

bool CommandActions::openEntry(TPanel& active, int* result) {
    const Westring command = entryCommand(active);
    if (command.empty()) return false;
    const int code = CommandExecutor::execute(command, active, promptFor(active), 0);
    if (result) *result = code;
    return true;
}

Westring CommandActions::fileUrl(const Westring& path) {
    static const char kHex[] = "0123456789ABCDEF";
    const Estring bytes = FileNameCodec::toBytes(path);
    Estring url = "file://";
    for (int i = 0; i < bytes.length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (isalnum(c) || strchr("/-._~", c)) {
            url += static_cast<char>(c);
            continue;
        }
        url += '%';
        url += kHex[c >> 4];
        url += kHex[c & 15];
    }
    return Westring::fromLatin1(url.c_str());
}

Westring CommandActions::manualCommand(const Westring& manualPath) {
    // The list order sets the preference, with xdg-open tried last. The trailing " &" puts the
    // browser in the background of the shell.
    for (const wchar_t* browser : {L"x-www-browser", L"firefox", L"mozilla-firefox", L"xdg-open"}) {
        const Westring path = ProgramLocator::find(browser);
        if (path.empty()) continue;
        return ShellQuote::quote(path) + L" " + ShellQuote::quote(fileUrl(manualPath)) + L" &";
    }
    return Westring();
}

bool CommandActions::openManual(TPanel& active, const Westring& manualPath) {
    const Westring command = manualCommand(manualPath);
    if (command.empty()) return false;
    // The executor's result is ignored: true means only that a browser was found.
    CommandExecutor::execute(command, active, promptFor(active), 0);
    return true;
}

// Returns -1 on an expansion error, otherwise the executor's result.
int CommandActions::runTemplate(const Westring& templateText, TPanel& active) {
    CommandMacros::Context context = contextFor(active);
    Westring command;
    if (CommandMacros::expand(templateText, context, CommandMacros::kAssociation, command) != 0)
        return -1;
    return CommandExecutor::execute(command, active, promptFor(active), 0);
}

bool CommandActions::viewWithViewer2(TPanel& active) {
    if (!currentFile(active)) return false;
    // The template's result is discarded, so the return value reports only whether a file was
    // current.
    runTemplate(settings().Viewer2, active);
    return true;
}

bool CommandActions::editWithEditor2(TPanel& active) {
    if (!currentFile(active)) return false;
    runTemplate(settings().Editor2, active);
    return true;
}

Westring CommandActions::separateSession(const Westring& command) {
    return separateSession(settings().Background, command);
}

// Only the first '!' is replaced. Example: "run -e !" with "make" gives "run -e make", and a
// template without '!' such as "run" gives "run make".
Westring CommandActions::separateSession(const Westring& backgroundTemplate,
                                         const Westring& command) {
    Westring line = backgroundTemplate;
    const int mark = line.find(L'!');
    if (mark >= 0) return line.replace(mark, 1, command.c_str());
    return line + L" " + command;
}
