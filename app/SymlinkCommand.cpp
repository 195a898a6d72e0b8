/*
 * Makes symbolic links for the active file panel. `run` builds the prompt and default destination
 * from the tag count or the current entry. `askDestination` loops a dialog until OK with an
 * acceptable field, or Cancel. Links are then made by `linkTagged`, one per tagged entry into a
 * directory, or by a single `symlink` call. Relative destinations are resolved against the panel's
 * directory through `PathNormaliser`, and both panels are reread afterwards.
 */
#include "app/SymlinkCommand.h"

#include "app/CommandLineCommands.h"
#include "shell/DirectoryHistoryWindow.h"
#include "app/MainLoop.h"
#include "app/PathNormaliser.h"
#include "console/ColourClasses.h"
#include "console/KeyCodes.h"
#include "console/Win.h"
#include "dialogs/Dialog.h"
#include "dialogs/MessageBox.h"
#include "foundation/FileNameCodec.h"
#include "foundation/PathName.h"
#include "panels/CTreeDlg.h"
#include "panels/PanelReader.h"
#include "panels/TPanel.h"
#include "shell/History.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kLinkHistory = 10;

bool isDirectory(const Westring& path) {
    struct stat info;
    // `stat` follows links, so a link to a directory also counts as a directory.
    return stat(fileNameToBytes(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

Westring absoluteIn(const Westring& directory, const Westring& path) {
    Westring result;
    // When normalising fails, the path comes back unchanged.
    if (PathNormaliser::normalise(path, directory, result) != 0) return path;
    return result;
}

void showError(int error, const Westring& name) {
    messageBox(Westring::fromUtf8(std::strerror(error)), name);
}

} // namespace

Westring SymlinkCommand::toggleForm(const Westring& field, const Westring& directory) {
    // Any '/' marks a full path. "/home/u/x" becomes "x", and "x" with directory "/tmp" becomes
    // "/tmp/x".
    if (field.find(L'/') >= 0) return PathName::namePart(field);
    return PathName::withTrailingSeparator(directory) + field;
}

bool SymlinkCommand::askDestination(const Westring& prompt, Westring& field, bool mustBeDirectory,
                                    const Westring& directory) {
    for (;;) {
        // The dialog is rebuilt on each pass so it shows the field as the tree, history or toggle
        // left it.
        Dialog box(-1, -2, 76, 7, colours[ccMessages]);
        Estring text = prompt.toUtf8();
        box.write8(1, 0, text.c_str());
        box.addStringField(1, 1, 1, &field, 72, 512, kLinkHistory);
        static const Dialog::Button buttons[] = {{13, "_OK"},
                                                 {27, "Cancel"},
                                                 {kbF10, "F10-Tree"},
                                                 {kbAltBackslash, "Dir Hist"},
                                                 {0, nullptr}};
        box.addButtons(-1, 3, 2, buttons);
        // Alt-D, F5 and F6 end the dialog with a code that is neither OK, Esc, F10 nor
        // Alt-Backslash, so they toggle the field's form.
        for (uint32_t code : {kbAlt('d'), kbF5, kbF6, kbF10})
            box.addExitKey(code);
        int result = box.run();
        if (result == 27) return false;
        if (result == static_cast<int>(kbAltBackslash) || result == static_cast<int>(kbF10)) {
            Westring chosen = result == static_cast<int>(kbF10)
                                  ? CTreeDlg::choose(absoluteIn(directory, field))
                                  : DirectoryHistoryWindow::run(History::current());
            // The chosen directory gets a trailing separator so a name can be typed after it. An
            // empty choice leaves the field unchanged.
            if (!chosen.empty()) field = PathName::withTrailingSeparator(chosen);
            continue;
        }
        if (result != 13) {
            field = toggleForm(field, directory);
            continue;
        }
        // Only the tagged case requires an existing directory; a single link may name a new path.
        // A rejected field shows a message and asks again.
        if (!mustBeDirectory || isDirectory(absoluteIn(directory, field))) return true;
        messageBox(L"Destination must be a valid directory", field.c_str());
    }
}

int SymlinkCommand::linkTagged(TPanel& panel, const Westring& destination, Westring& failedName) {
    for (int i = 0; i < panel.count; ++i) {
        entry* e = panel.entries[i];
        if (!e->tagged) continue;
        // The target is the entry in the panel's directory, and the link gets the same name in
        // `destination`. Links made before a failure are kept.
        Westring target = PathName::withTrailingSeparator(panel.path) + e->name();
        Westring link = PathName::withTrailingSeparator(destination) + e->name();
        if (symlink(fileNameToBytes(target).c_str(), fileNameToBytes(link).c_str()) != 0) {
            failedName = link;
            return errno;
        }
        // An entry is untagged only once its link exists.
        e->tagged = 0;
        e->previousTag = 1;
    }
    panel.recountTags();
    return 0;
}

void SymlinkCommand::run(MainLoop& loop) {
    TPanel& panel = loop.activePanel();
    // Hidden panels, non-file panels and archives are left alone.
    if (!panel.visible || panel.kind != kPanelFiles || panel.inArchive()) return;
    entry* current = panel.current();
    int tagged = panel.taggedCount;
    // With nothing tagged, an absent cursor entry or the parent entry makes nothing.
    if (tagged == 0 && (!current || current->isParent())) return;
    Westring otherPath = PathName::withTrailingSeparator(loop.otherPanel().path);
    Westring prompt, field;
    if (tagged > 0) {
        const char* s = tagged == 1 ? "" : "s";
        char text[96];
        // `s` supplies both plurals. For 3 files this gives "Make symbolic links to 3 files in",
        // and for 1 it gives "Make symbolic link to 1 file in".
        std::snprintf(text, sizeof text, "Make symbolic link%s to %d file%s in", s, tagged, s);
        prompt = Westring::fromUtf8(text);
        field = otherPath;
    } else {
        prompt = Westring(L"Make symbolic link to ") + current->name() + L" as";
        field = otherPath + current->name();
    }
    // The tagged case asks for a directory; the single case accepts any name.
    if (!askDestination(prompt, field, tagged > 0, panel.path)) return;
    Westring destination = absoluteIn(panel.path, field);
    if (tagged > 0) {
        Westring failed;
        int error = linkTagged(panel, destination, failed);
        if (error) showError(error, failed);
    } else if (symlink(fileNameToBytes(CommandLineCommands::entryPath(panel)).c_str(),
                       fileNameToBytes(destination).c_str()) != 0) {
        showError(errno, destination);
    }
    for (int side = 0; side < 2; ++side) {
        // Both panels are reread at their current paths, whether or not linking succeeded.
        loop.panel(side).lastReadPath = loop.panel(side).path;
        PanelReader::read(loop.panel(side));
    }
}
