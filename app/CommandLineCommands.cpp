/*
 * Binds the command-line editing keys into the key table and carries them out on the main loop's
 * command line. Several keys share one handler, which switches on the dispatched code to pick the
 * edit. Completion falls back to inserting the current entry's name when the cursor does not
 * follow a letter or digit. Esc with Ctrl becomes a path insert. Plain Esc clears the quick search
 * and the line, and only when both were already empty may it switch panels. The shared state is
 * the loop's command line, its active panel and the settings.
 */
#include "app/CommandLineCommands.h"

#include "app/KeyTable.h"
#include "app/MainLoop.h"
#include "app/PanelKeyCommands.h"
#include "app/ShellWord.h"
#include "console/CConsole.h"
#include "console/Win.h"
#include "dialogs/Clipboard.h"
#include "panels/TPanel.h"
#include "shell/History.h"
#include "shell/Settings.h"

#include <cwctype>

// Each loop registers several codes to one handler, because the handlers tell the keys apart by
// the code they receive.
void CommandLineCommands::install(KeyTable& keys) {
    for (uint32_t code : {kbCtrl('s'), kbAltLeft, kbCtrl('d'), kbAltRight, kbCtrlLeft, kbCtrlRight,
                          kbCtrlHome, kbCtrlEnd})
        keys.add(code, moveKey);
    for (uint32_t code : {kbBackspace, kbDel, kbCtrlBackspace, kbCtrlDel})
        keys.add(code, deleteKey);
    for (uint32_t code : {kbCtrl('e'), kbCtrlUp, kbCtrl('x'), kbCtrlDown})
        keys.add(code, historyKey);
    keys.add(kbCtrlEnter, completeKey);
    keys.add(kbCtrlShiftEnter, completeKey);
    keys.add(kbCtrlShiftJ, insertName);
    keys.add(kbCtrl('f'), insertPath);
    keys.add(kbCtrlRightBracket, insertPath);
    keys.add(kbEsc, escape); // also Ctrl-[ (Esc with Ctrl held)
    for (uint32_t code : {kbCtrlShiftF, kbCtrlIns, kbShiftIns})
        keys.add(code, clipboardKey);
}

// Joins the panel path and the entry name with "/", so "/home/u" and "a.txt" give "/home/u/a.txt".
// At the root no separator is added, and the root path is used as it stands.
Westring CommandLineCommands::entryPath(const TPanel& panel) {
    entry* e = panel.current();
    if (!e) return Westring();
    Westring path = panel.path;
    if (!panel.isRoot()) path += L'/';
    path += e->name();
    return path;
}

void CommandLineCommands::moveKey(MainLoop& loop, uint32_t code) {
    CommandLine& line = loop.commandLine();
    // The setting is read once here but only Ctrl-Right uses it. deleteKey hands the same setting
    // to deleteWordRight, so word movement and word deletion agree.
    bool brief = settings().BriefWordRight;
    switch (code) {
    case kbCtrl('s'):
    case kbAltLeft:
        line.left();
        break;
    case kbAltRight: // during a quick search the main loop takes it first
    case kbCtrl('d'):
        line.right();
        break;
    case kbCtrlLeft:
        line.wordLeft();
        break;
    case kbCtrlRight:
        line.wordRight(brief);
        break;
    case kbCtrlHome:
        line.home();
        break;
    case kbCtrlEnd:
        line.end();
        break;
    // Only the codes installed above reach this handler, so the default case never edits.
    default:
        break;
    }
}

void CommandLineCommands::deleteKey(MainLoop& loop, uint32_t code) {
    CommandLine& line = loop.commandLine();
    switch (code) {
    case kbBackspace:
        line.backspace();
        break;
    case kbDel:
        line.deleteAtCursor();
        break;
    case kbCtrlBackspace:
        line.deleteWordLeft();
        break;
    case kbCtrlDel:
        line.deleteWordRight(settings().BriefWordRight);
        break;
    default:
        break;
    }
}

void CommandLineCommands::historyKey(MainLoop& loop, uint32_t code) {
    // Ctrl-E and Ctrl-Up step to older commands; every other code, which here means Ctrl-X or
    // Ctrl-Down, steps to newer ones.
    const History::Store& history = History::current().commands();
    if (code == kbCtrl('e') || code == kbCtrlUp)
        loop.commandLine().historyOlder(history);
    else
        loop.commandLine().historyNewer(history);
}

void CommandLineCommands::completeKey(MainLoop& loop, uint32_t code) {
    CommandLine& line = loop.commandLine();
    int cursor = line.cursor();
    // The character left of the cursor, or 0 when the cursor is at the start of the line.
    wchar_t before = cursor > 0 ? line.text()[cursor - 1] : 0;
    // After a space or at the start, the key inserts the entry name instead. For "ls " the current
    // name is appended, while for "gi" the line is completed from the command history.
    if (!before || !std::iswalnum(static_cast<wint_t>(before))) return insertName(loop, code);
    // The flag is true only for Ctrl-Enter; Ctrl-Shift-Enter passes false.
    line.complete(History::current().commands(), code == kbCtrlEnter);
}

void CommandLineCommands::insertWord(MainLoop& loop, const Westring& word) {
    // An empty word inserts nothing. Otherwise a trailing space is added so the next word stays
    // separate, and "foo" goes in as "foo ".
    if (word.empty()) return;
    loop.commandLine().insert(word + L" ");
}

void CommandLineCommands::insertName(MainLoop& loop, uint32_t) {
    TPanel& panel = loop.activePanel();
    // A hidden panel or an empty panel inserts nothing.
    entry* e = panel.visible ? panel.current() : nullptr;
    if (e) insertWord(loop, ShellWord::quote(e->name()));
}

void CommandLineCommands::insertPath(MainLoop& loop, uint32_t code) {
    // Ctrl-F inserts the quoted full path of the entry under the cursor. When the panel has no
    // entry, entryPath is empty and insertWord skips it.
    if (code == kbCtrl('f')) {
        TPanel& panel = loop.activePanel();
        if (panel.visible) insertWord(loop, ShellWord::quote(entryPath(panel)));
        return;
    }
    // Ctrl-[ (left panel) and Ctrl-] (right panel): the path with a "/", so
    // a name can follow.
    const TPanel& panel = loop.panel(code == kbCtrlRightBracket ? 1 : 0);
    // Unlike insertWord, no space follows and the panel's visibility is not checked.
    Westring path = panel.path;
    // "/tmp" becomes "/tmp/", and "/" is left alone rather than doubled.
    if (!path.endsWith(L"/")) path += L'/';
    loop.commandLine().insert(ShellWord::quote(path));
}

void CommandLineCommands::escape(MainLoop& loop, uint32_t code) {
    // With Ctrl held the code is kbEsc, which is not kbCtrlRightBracket, so insertPath uses panel
    // 0.
    if (loop.modifiers() & modCtrl) return insertPath(loop, code);
    TPanel& panel = loop.activePanel();
    // Whether a search was running is noted before the search is cleared, which happens on every
    // Esc.
    bool searching = !panel.quickSearch.empty();
    panel.quickSearch = Westring();
    panel.redraw = true;
    // One Esc ends a search or empties the line. Only when there was neither does it go on to
    // toggle the panels, and only if EscPanelSwitch is set.
    if (!loop.commandLine().empty() || searching) {
        loop.commandLine().clear();
        return;
    }
    if (settings().EscPanelSwitch) PanelKeyCommands::togglePanels(loop, code);
}

// The program's clipboard passes copies on to the desktop's and takes pastes
// from it only while "Use X clipboard" is on.
void CommandLineCommands::clipboardKey(MainLoop& loop, uint32_t code) {
    Clipboard& clipboard = Clipboard::program();
    switch (code) {
    case kbCtrlShiftF: {
        Westring path = entryPath(loop.activePanel());
        // The path is copied unquoted; with no entry under the cursor nothing is copied.
        if (!path.empty()) clipboard.copy(path);
        break;
    }
    case kbCtrlIns:
        clipboard.copy(loop.commandLine().text());
        break;
    case kbShiftIns: {
        Westring text = clipboard.text();
        // Line ends would run the line part-way: they become spaces.
        for (int i = 0; i < text.length(); ++i)
            if (text[i] == L'\n' || text[i] == L'\r' || text[i] == L'\t') text[i] = L' ';
        // Tabs are replaced too, so "a\nb\tc" goes in as "a b c". Unlike inserted names, the
        // pasted text is not quoted.
        loop.commandLine().insert(text);
        break;
    }
    default:
        break;
    }
}
