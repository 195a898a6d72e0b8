/*
 * Binds F5, F6, F8 and Shift-F7 to handlers that choose between archive operations and ordinary
 * file commands, depending on whether the active or the other panel is inside an archive. It also
 * gives the archive layer its hooks for running commands, quoting and locating programs. Each
 * handler does nothing unless the active panel is a visible file list, and each handler that acts
 * asks the loop for a full redraw. install first removes temporaries a killed earlier run left,
 * and removeTemporaryFiles removes this run's temporaries at exit.
 */
#include "app/ArchiveCommandKeys.h"

#include "app/KeyTable.h"
#include "app/MainLoop.h"
#include "archives/ArchiveHooks.h"
#include "archives/ArchiveMemberCopy.h"
#include "archives/ArchiveOperations.h"
#include "archives/ArchiveTemp.h"
#include "console/CConsole.h"
#include "console/KeyCodes.h"
#include "fileops/FileCommands.h"
#include "panels/TPanel.h"
#include "processes/CommandExecutor.h"
#include "processes/ProgramLocator.h"
#include "processes/ShellQuote.h"
#include "processes/TempList.h"

namespace {

bool isFileList(const TPanel& panel) {
    return panel.visible && panel.kind == kPanelFiles;
}

// Runs an archiver command line through the command executor with the panel's prompt, keeping the
// current directory; when no console is current, 80 columns are assumed.
int runArchiver(const Westring& line, TPanel& panel) {
    int columns = CConsole::current() ? CConsole::current()->columns() : 80;
    return CommandExecutor::execute(line, panel, CommandExecutor::prompt(panel, columns),
                                    CommandExecutor::kKeepDirectory);
}

Westring findProgram(const Westring& name) {
    return ProgramLocator::find(name);
}

} // namespace

void ArchiveCommandKeys::install(KeyTable& keys) {
    ArchiveHooks& hooks = archiveHooks();
    hooks.run = runArchiver;
    hooks.quote = ShellQuote::quote;
    hooks.findProgram = findProgram;
    ArchiveTemp::removeStale(); // what a killed run left
    TempList::removeStale();
    keys.add(kbF5, copyOrMove);
    keys.add(kbF6, copyOrMove);
    keys.add(kbF8, remove);
    keys.add(kbShiftF7, compressFiles);
}

void ArchiveCommandKeys::removeTemporaryFiles() {
    ArchiveTemp::removeAll();
    TempList::removeAll();
}

Westring ArchiveCommandKeys::memberCopy(TPanel& panel) {
    const entry* e = panel.current();
    // Only a non-directory entry under the cursor of a panel inside an archive has a member copy;
    // any other case gives an empty string.
    if (!panel.inArchive() || !e || e->isDirectory()) return Westring();
    return ArchiveMemberCopy::localFile(panel, Westring(e->name()));
}

void ArchiveCommandKeys::copyOrMove(MainLoop& loop, uint32_t code) {
    TPanel& active = loop.activePanel();
    TPanel& other = loop.otherPanel();
    if (!isFileList(active)) return;
    bool move = code == kbF6;
    // Inside an archive, F5/F6 extract into the other panel. Towards an archive shown in the other
    // visible file panel, they compress into it. Otherwise they copy or move plain files, and F6
    // makes each of these a move.
    if (active.inArchive())
        ArchiveOperations::extract(active, other, move);
    else if (isFileList(other) && other.inArchive())
        ArchiveOperations::compressInto(active, other, move);
    else if (move)
        FileCommands::move(active, other);
    else
        FileCommands::copy(active, other);
    loop.setRedraw(MainLoop::kRedrawAll);
}

void ArchiveCommandKeys::remove(MainLoop& loop, uint32_t) {
    TPanel& active = loop.activePanel();
    if (!isFileList(active)) return;
    if (active.inArchive())
        ArchiveOperations::deleteMembers(active);
    else
        FileCommands::remove(active, loop.otherPanel());
    loop.setRedraw(MainLoop::kRedrawAll);
}

void ArchiveCommandKeys::compressFiles(MainLoop& loop, uint32_t) {
    TPanel& active = loop.activePanel();
    // Shift-F7 does nothing while the active panel is inside an archive.
    if (!isFileList(active) || active.inArchive()) return;
    ArchiveOperations::compressFiles(active, loop.otherPanel());
    loop.setRedraw(MainLoop::kRedrawAll);
}
