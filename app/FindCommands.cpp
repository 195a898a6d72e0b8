/*
 * Opens the find dialog from the active panel and gives it callbacks that view or edit a result
 * with the external command templates. s_panel is set only while the dialog runs, and the
 * callbacks return false outside it.
 */
#include "app/FindCommands.h"

#include "app/KeyTable.h"
#include "app/MainLoop.h"
#include "console/KeyCodes.h"
#include "find/FindDialog.h"
#include "foundation/PathName.h"
#include "panels/PanelReader.h"
#include "panels/TPanel.h"
#include "processes/Associations.h"
#include "processes/CommandExecutor.h"
#include "processes/CommandMacros.h"
#include "shell/Settings.h"

namespace {

// The panel external commands run for while the dialog is open.
TPanel* s_panel = nullptr;

} // namespace

void FindCommands::install(KeyTable& keys) {
    keys.add(kbAltF7, find);
    keys.add(kbAltShiftFn(7), find);
    FindDialog::externalViewer = viewExternally;
    FindDialog::externalEditor = editExternally;
}

void FindCommands::find(MainLoop& loop, uint32_t code) {
    TPanel& panel = loop.activePanel();
    loop.clock().hide();
    // Set before the dialog and cleared after it, so the callbacks always expand macros against
    // the panel that opened the search.
    s_panel = &panel;
    FindDialog dialog(panel, loop.otherPanel());
    // Alt-Shift-F7 passes true, which reopens the last results.
    dialog.run(code == kbAltShiftFn(7));
    s_panel = nullptr;
    loop.setRedraw(MainLoop::kRedrawAll);
}

bool FindCommands::viewExternally(const Westring& path, bool alternate) {
    // The alternate viewer uses Viewer2 alone, with no fallback. The normal one tries the
    // association for the name part, then Viewer.
    Westring command =
        alternate ? settings().Viewer2 : Associations::viewerFor(PathName::namePart(path));
    if (!alternate && command.empty()) command = settings().Viewer;
    return runOn(command, path);
}

bool FindCommands::editExternally(const Westring& path, bool alternate) {
    Westring command =
        alternate ? settings().Editor2 : Associations::editorFor(PathName::namePart(path));
    if (!alternate && command.empty()) command = settings().Editor;
    return runOn(command, path);
}

// Runs a viewer or editor command template on a result, whose full path
// takes the place of the panel's current name.
bool FindCommands::runOn(const Westring& command, const Westring& path) {
    // False when no command applies or no find dialog is open.
    if (command.empty() || !s_panel) return false;
    CommandMacros::Context context;
    context.active = s_panel;
    // The other panel is taken from the panel's own link, not from the loop.
    context.other = s_panel->other;
    context.fileName = path;
    // The byte goes through unsigned char so a value above 127 does not become a negative wide
    // character.
    context.commandChar = static_cast<wchar_t>(static_cast<unsigned char>(settings().CmdChar));
    Westring line;
    if (CommandMacros::expand(command, context, CommandMacros::kAssociation, line) != 0)
        return true;
    CommandExecutor::execute(line, *s_panel, CommandExecutor::prompt(*s_panel, 80), 0);
    return true;
}
