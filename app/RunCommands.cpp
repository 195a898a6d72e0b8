/*
 * Binds Enter, Alt-Enter, Alt-F3 and Alt-F4 to static handlers and gives `CommandExecutor` hooks
 * to run before and after a command. `attach` captures the loop so the hooks close the clock and
 * panel windows before a command and rebuild them afterwards. `detach` swaps in hooks that only
 * hide and unhide the panel windows, with no loop involved. Enter runs a non-blank command line,
 * otherwise tries to enter a directory, otherwise opens the entry under the cursor.
 */
#include "app/RunCommands.h"

#include "app/KeyTable.h"
#include "app/MainLoop.h"
#include "app/PanelKeyCommands.h"
#include "app/WindowTitle.h"
#include "console/KeyCodes.h"
#include "console/Win.h"
#include "panels/PanelWindow.h"
#include "panels/TPanel.h"
#include "processes/CommandActions.h"
#include "processes/CommandExecutor.h"
#include "shell/History.h"
#include "shell/Settings.h"

namespace {

// Blank means only spaces and tabs, so an empty line is blank too.
bool isBlank(const Westring& text) {
    for (int i = 0; i < text.length(); ++i)
        if (text[i] != L' ' && text[i] != L'\t') return false;
    return true;
}

bool isFileList(const TPanel& panel) {
    return panel.visible && panel.kind == kPanelFiles;
}

// Without a loop (after detach) the panels' windows are only hidden, so a
// command run then still shows its output.
void hideWindows(TPanel& panel, bool hidden) {
    // Covers the panel and its `other`. A null panel or window is skipped, and a window is touched
    // only when its hidden state differs.
    for (TPanel* p : {&panel, panel.other})
        if (p && p->window && p->window->isHidden() != hidden) p->window->setHidden(hidden);
}

} // namespace

void RunCommands::install(KeyTable& keys) {
    keys.add(kbEnter, enter);
    keys.add(kbAltEnter, alternateEnter);
    keys.add(kbAltF3, secondViewerOrEditor);
    keys.add(kbAltF4, secondViewerOrEditor);
}

void RunCommands::attach(MainLoop& loop) {
    MainLoop* target = &loop;
    // The hooks hold a raw pointer to the loop, which must outlive them until `detach` replaces
    // them.
    CommandExecutor::setHooks({[target](TPanel&) { showUserScreen(*target); },
                               [target](TPanel&) { showPanels(*target); },
                               [] { return WindowTitle::programTitle(); }});
}

void RunCommands::detach() {
    CommandExecutor::setHooks({[](TPanel& panel) { hideWindows(panel, true); },
                               [](TPanel& panel) { hideWindows(panel, false); },
                               [] { return WindowTitle::programTitle(); }});
}

// The clock sits on the right panel's frame, so it goes first.
void RunCommands::showUserScreen(MainLoop& loop) {
    loop.clock().hide();
    for (int side = 0; side < 2; ++side)
        PanelWindow::close(loop.panel(side));
}

// The windows open again over the user screen as the command left it (and
// save it for Ctrl-O); the screen size is taken anew.
void RunCommands::showPanels(MainLoop& loop) {
    loop.rebuildPanelWindows();
    // Both redraw flags are set so the panels repaint into the rebuilt windows.
    loop.panel(0).redraw = loop.panel(1).redraw = true;
}

TPanel& RunCommands::commandPanel(MainLoop& loop) {
    TPanel& active = loop.activePanel();
    // An info panel, or a file panel in tree style, makes the other panel the target.
    bool showsOther = active.kind != kPanelFiles || active.style == Settings::kStyleTree;
    return showsOther ? loop.otherPanel() : active;
}

void RunCommands::runCommandLine(MainLoop& loop, bool separateSession) {
    CommandLine& line = loop.commandLine();
    // The text is copied before `clear` empties the line.
    const Westring command = line.text();
    line.clear();
    // A blank line is still cleared, but is neither recorded nor run.
    if (isBlank(command)) return;
    History::current().addCommand(command);
    CommandActions::runCommandLine(command, commandPanel(loop),
                                   separateSession ? CommandActions::kRunSeparateSession
                                                   : CommandActions::kRunHere);
    loop.setRedraw(MainLoop::kRedrawAll);
}

void RunCommands::enter(MainLoop& loop, uint32_t) {
    if (!isBlank(loop.commandLine().text())) return runCommandLine(loop, false);
    loop.commandLine().clear();
    // When a directory is entered, Enter does nothing more.
    if (PanelKeyCommands::enterDirectory(loop)) return;
    openEntry(loop);
}

void RunCommands::openEntry(MainLoop& loop) {
    TPanel& panel = loop.activePanel();
    // Only visible file-list panels open entries.
    if (!isFileList(panel)) return;
    if (CommandActions::openEntry(panel)) loop.setRedraw(MainLoop::kRedrawAll);
}

void RunCommands::alternateEnter(MainLoop& loop, uint32_t) {
    runCommandLine(loop, true);
}

void RunCommands::secondViewerOrEditor(MainLoop& loop, uint32_t code) {
    TPanel& panel = loop.activePanel();
    if (!isFileList(panel)) return;
    // `kbAltF3` selects the viewer; the only other code bound to this handler, `kbAltF4`, selects
    // the editor.
    bool ran = code == kbAltF3 ? CommandActions::viewWithViewer2(panel)
                               : CommandActions::editWithEditor2(panel);
    if (ran) loop.setRedraw(MainLoop::kRedrawAll);
}
