/*
 * Routes F4, Shift-F4 and two menu codes either to an external command template or to the internal
 * editor. attach lets the command runner and the viewer open the internal editor too. Paths are
 * made absolute before editing. After an internal edit of a panel file the panel is marked for
 * re-reading. Editing the configuration file reloads it into the console and rebuilds the panel
 * windows.
 */
#include "app/EditorCommands.h"

#include "app/ArchiveCommandKeys.h"
#include "app/KeyTable.h"
#include "app/MainLoop.h"
#include "app/MenuCodes.h"
#include "app/PathNormaliser.h"
#include "app/WindowTitle.h"
#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/KeyCodes.h"
#include "dialogs/Dialog.h"
#include "editor/EditorSession.h"
#include "foundation/PathName.h"
#include "panels/Entry.h"
#include "panels/TPanel.h"
#include "processes/Associations.h"
#include "processes/CommandActions.h"
#include "processes/InternalFileTools.h"
#include "shell/ConfigFile.h"
#include "shell/ProgramFiles.h"
#include "shell/Settings.h"
#include "viewer/Viewer.h"

#include <cerrno>

namespace {

// The history slot of the name field, and the most characters it accepts.
constexpr int kEditNameHistory = 7;
constexpr int kMaxNameLength = 512;

// The path is resolved against the process's current directory; if normalising fails, the path is
// returned as given.
Westring absolute(const Westring& path) {
    Westring out;
    if (PathNormaliser::normalise(path, PathNormaliser::currentDirectory(), out) != 0) return path;
    return out;
}

// The file name of a "$edit" argument: command templates put names in
// shell quotes ('it'\''s.txt'), which a shell would have taken off.
Westring unquoted(const Westring& word) {
    // The quote state is 0, a single quote or a double quote. For example 'it'\''s.txt' opens and
    // closes single quotes around "it", takes \' as a literal quote, then reads 's.txt' quoted,
    // which gives it's.txt.
    Westring out;
    wchar_t quote = 0;
    for (int i = 0; i < word.length(); ++i) {
        const wchar_t c = word[i];
        if (quote == L'\'') {
            if (c == L'\'')
                quote = 0;
            else
                out += c;
        } else if (c == L'\\' && i + 1 < word.length() &&
                   (quote == 0 || word[i + 1] == L'"' || word[i + 1] == L'\\')) {
            out += word[++i];
        } else if (c == L'\'' && quote == 0) {
            quote = c;
        } else if (c == L'"') {
            quote = quote ? 0 : c;
        } else {
            out += c;
        }
    }
    return out;
}

// "Edit the file:", prefilled with the entry's name; empty when cancelled.
Westring askFileName(const Westring& proposal) {
    Westring name = proposal;
    Dialog box(-1, -2, 76, 6, colours[ccMessages]);
    box.addStaticText(1, 0, "Edit the file:");
    box.addStringField(1, 1, 1, &name, 72, kMaxNameLength, kEditNameHistory);
    box.addOkCancel(-1, 2, 1);
    if (box.run() != 13) return Westring();
    box.commitAll();
    // Surrounding blanks are dropped; Cancel gives an empty name.
    return name.trimmed();
}

} // namespace

void EditorCommands::install(KeyTable& keys) {
    keys.add(kbF4, editEntry);
    keys.add(kbShiftF4, editNamed);
    keys.add(MenuCode::kEditAssociations, editConfiguration);
    keys.add(MenuCode::kEditUserMenu, editUserMenu);
}

void EditorCommands::attach(MainLoop&) {
    // The command runner has already moved to the panel's directory and
    // taken the panels and the clock off the screen.
    InternalFileTools::edit = [](const Westring& name) {
        // 0 when the editor reports an edit, otherwise ECANCELED. The null loop skips clock and
        // redraw handling.
        return editInternal(nullptr, unquoted(name)) ? 0 : ECANCELED;
    };
    Viewer::editHook = [](const Westring& path, int64_t offset) {
        editInternal(nullptr, path, offset);
    };
}

Westring EditorCommands::externalCommand(const Westring& name) {
    Westring command = Associations::editorFor(name);
    // An association wins over the setting; when both are empty the internal editor is used.
    return command.empty() ? settings().Editor : command;
}

bool EditorCommands::editInternal(MainLoop* loop, const Westring& path, int64_t startOffset,
                                  int selectionLength) {
    // Callers from hooks pass null, so the clock and the redraw are left to them.
    if (loop) loop->clock().hide();
    const bool edited = VNEditor::EditorSession::edit(absolute(path), startOffset, selectionLength);
    if (loop) loop->setRedraw(MainLoop::kRedrawAll);
    return edited;
}

int EditorCommands::editOnly(const Westring& path) {
    const Westring file = absolute(path);
    // The window title shows the absolute path. The result of the edit is not looked at, and 0 is
    // always returned.
    WindowTitle::setText(*CConsole::current(), file);
    VNEditor::EditorSession::edit(file);
    return 0;
}

void EditorCommands::editEntry(MainLoop& loop, uint32_t) {
    TPanel& panel = loop.activePanel();
    if (!panel.visible) return;
    if (panel.kind == kPanelInfo) {
        // In an information panel, the "dirinfo" file of the other panel's directory is edited.
        editInternal(&loop, PathName::withTrailingSeparator(loop.otherPanel().path) + L"dirinfo");
        return;
    }
    entry* e = panel.current();
    // No entry or a directory: nothing happens.
    if (!e || e->isDirectory()) return;
    if (panel.inArchive()) {
        const Westring copy = ArchiveCommandKeys::memberCopy(panel);
        // An archive member is edited through a copy; when no copy comes back, nothing is edited.
        if (!copy.empty()) editInternal(&loop, copy);
        return;
    }
    const Westring name(e->name());
    const Westring command = externalCommand(name);
    if (!command.empty()) {
        // External commands run through the template on the panel; the panel is not marked for
        // re-reading here.
        CommandActions::runTemplate(command, panel);
        loop.setRedraw(MainLoop::kRedrawAll);
        return;
    }
    editInternal(&loop, PathName::withTrailingSeparator(panel.path) + name);
    // The edit may have changed the file's size or date, so the list is read again.
    panel.reread = true;
}

void EditorCommands::editNamed(MainLoop& loop, uint32_t) {
    TPanel& panel = loop.activePanel();
    // Only file lists propose a name, and directories and the parent entry leave the field empty.
    entry* e = panel.kind == kPanelFiles ? panel.current() : nullptr;
    const Westring proposal =
        e && !e->isDirectory() && !e->isParent() ? Westring(e->name()) : Westring();
    const Westring name = askFileName(proposal);
    // The dialog covered the screen, so the redraw happens even on cancel.
    loop.setRedraw(MainLoop::kRedrawAll);
    if (name.empty()) return;
    Westring path;
    // The name is resolved against the panel's directory; if that fails, the command is dropped
    // silently.
    if (PathNormaliser::normalise(name, panel.path, path) != 0) return;
    editInternal(&loop, path);
    panel.reread = true;
}

void EditorCommands::editConfiguration(MainLoop& loop, uint32_t) {
    ProgramFiles& files = ProgramFiles::current();
    files.ensureUserDirectory();
    // The configuration is reloaded only when the editor reports an edit.
    if (!editInternal(&loop, files.path(ProgramFiles::kConfig))) return;
    reloadConfiguration(loop);
}

void EditorCommands::editUserMenu(MainLoop& loop, uint32_t) {
    ProgramFiles& files = ProgramFiles::current();
    files.ensureUserDirectory();
    editInternal(&loop, files.path(ProgramFiles::kUserMenu));
}

// The file may have changed anything: settings, colours, associations.
void EditorCommands::reloadConfiguration(MainLoop& loop) {
    ConfigFile file;
    file.loadIntoConsole(ProgramFiles::current().path(ProgramFiles::kConfig), *CConsole::current());
    // Both panels are re-read, because associations and colours affect both.
    for (int side = 0; side < 2; ++side)
        loop.panel(side).reread = true;
    loop.rebuildPanelWindows();
    loop.setRedraw(MainLoop::kRedrawAll);
}
