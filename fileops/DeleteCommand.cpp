/*
 * Runs the panel delete command and the delete-by-name command. run asks the first question
 * through confirm, which may also set the read-only policy. For tagged sets, confirmSecond asks
 * again. deleteEntries then walks the panel in order, deleting each chosen entry through a
 * DeleteEngine and telling the directory tree cache about removed directories. runNamed takes a
 * typed name instead and deletes that path with the same engine. Bits of the Confirmations setting
 * skip either question, 27 means nothing was attempted, and both panels are marked for rereading
 * after any deletion.
 */
#include "fileops/DeleteCommand.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "dialogs/Dialog.h"
#include "dialogs/FieldHistory.h"
#include "dialogs/ShortenPath.h"
#include "fileops/CDeleteDlg.h"
#include "fileops/DeleteEngine.h"
#include "fileops/DescriptionFiles.h"
#include "fileops/OperationState.h"
#include "foundation/FileNameCodec.h"
#include "foundation/PathName.h"
#include "panels/CTreeSet.h"
#include "panels/PanelNavigation.h"
#include "panels/TPanel.h"
#include "shell/Settings.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace {

Westring shortened(const Westring& text) {
    Westring out = text;
    shortenPath(out, CConsole::current()->columns() - 10);
    return out;
}

// Both panels are marked, since the other one may show the same directory or one below a removed
// tree.
void rereadBoth(TPanel& panel, TPanel& other) {
    panel.reread = other.reread = true;
    panel.redraw = other.redraw = true;
}

} // namespace

Westring DeleteCommand::selectedText(int count) {
    char text[64];
    // Gives "You have selected 3 files"; a count of 1 gives "1 file".
    std::snprintf(text, sizeof text, "You have selected %d file%s", count, count > 1 ? "s" : "");
    return Westring::fromUtf8(text);
}

bool DeleteCommand::confirm(TPanel& panel, int& policy) {
    const int bits = settings().Confirmations;
    // Skipping the first question leaves the policy as passed in.
    if (bits & kNoFirstConfirmation) return true;
    if (panel.taggedCount == 0) {
        const entry* e = panel.current();
        // The policy choice is offered for a single entry only when it is read-only; null removes
        // that choice from the dialog.
        const bool readOnly = e->attributes & kEntryReadOnly;
        CDeleteDlg dialog(Westring(L"Do you wish to delete"), shortened(e->name()),
                          readOnly ? &policy : nullptr);
        return dialog.run() == 13;
    }
    // A tagged set always offers the policy choice, since any of its entries may be read-only.
    CDeleteDlg dialog(selectedText(panel.taggedCount), Westring(L"Delete?"), &policy);
    return dialog.run() == 13;
}

bool DeleteCommand::confirmSecond(const TPanel& panel) {
    if (settings().Confirmations & kNoSecondConfirmation) return true;
    char text[80];
    std::snprintf(text, sizeof text, "You are deleting %d selected files from", panel.taggedCount);
    const Westring line0 = Westring::fromUtf8(text);
    const Westring line1 = shortened(panel.path);
    // Rounds the longer line up to even and adds four: a longest line of 45 gives 50.
    const int width = (std::max(line0.length(), line1.length()) + 1) / 2 * 2 + 4;
    const int height = 6;
    const int top = std::max(0, (CConsole::current()->rows() - height) / 2 - 4);
    Dialog dialog(-1, top, width, top + height - 1, colours[ccErrors]);
    dialog.writeCentred(0, line0);
    dialog.writeCentred(1, line1);
    dialog.addOkCancel(-1, 3, 1);
    return dialog.run() == 13;
}

void DeleteCommand::deleteEntries(TPanel& panel, int policy) {
    DescriptionFiles descriptions;
    DeleteEngine engine(descriptions);
    // reset sets the policy to Ask, so the answer from confirm is applied after it.
    engine.reset();
    engine.setReadOnlyPolicy(policy);
    engine.setConfirmations(settings().Confirmations);
    const bool tagged = panel.taggedCount > 0;
    const Westring prefix = PathName::withTrailingSeparator(panel.path);
    for (int i = 0; i < panel.count; ++i) {
        entry& e = *panel.entries[i];
        // Without tags only the entry at the cursor index is deleted.
        if (tagged ? !e.tagged : i != panel.currentIndex()) continue;
        const Westring path = prefix + e.name();
        // A link to a directory is deleted as a file, so only the link goes and never the tree
        // behind it.
        const bool directory = e.isDirectory() && !e.isLink();
        const int result = directory ? engine.deleteDirectory(path)
                                     : engine.deleteFile(path, tagged ? DeleteEngine::kSeries
                                                                      : DeleteEngine::kSingle);
        // Only deleted entries are untagged, so entries that failed or were skipped stay tagged;
        // recountTags later brings the count in step.
        if (result == 0) e.tagged = 0;
        if (result == 0 && directory) CTreeSet::instance().directoryRemoved(path);
        // Cancel or a stop request ends the walk; an error on one entry only moves on to the next.
        if (result == DeleteEngine::kCancel || OperationState::shouldStop()) break;
    }
    // The box is closed and the tree cache saved even after a cancel.
    engine.closeWindow();
    CTreeSet::instance().saveModified();
}

int DeleteCommand::run(TPanel& panel, TPanel& other) {
    if (panel.count == 0 || !panel.current() || panel.inArchive()) return 27;
    if (panel.taggedCount == 0 && panel.current()->isParent()) return 27;
    int policy = DeleteEngine::kAsk;
    if (!confirm(panel, policy)) return 27;
    // The second question is asked only for tagged sets.
    if (panel.taggedCount > 0 && !confirmSecond(panel)) return 27;
    {
        RunningOperation running;
        deleteEntries(panel, policy);
    }
    panel.recountTags();
    rereadBoth(panel, other);
    return 0;
}

int DeleteCommand::runNamed(TPanel& panel, TPanel& other) {
    if (panel.inArchive()) return 27;
    const entry* e = panel.current();
    // The field is prefilled with the current entry's name, and left empty on "..".
    Westring name = e && !e->isParent() ? Westring(e->name()) : Westring();
    const int height = 6;
    const int top = std::max(0, (CConsole::current()->rows() - height) / 2 - 4);
    {
        Dialog dialog(-1, top, 76, top + height - 1, colours[ccMessages]);
        dialog.writeText(1, 0, Westring(L"Delete the file:"));
        dialog.addStringField(1, 1, 1, &name, 72, 512, FieldHistory::kNone);
        dialog.addOkCancel(-1, 3, 1);
        if (dialog.run() != 13) return 27;
    }
    // Surrounding blanks are dropped; a name of blanks only returns 27.
    name = name.trimmed();
    if (name.empty()) return 27;
    // A relative name is resolved against the panel's directory.
    const Westring path = PanelNavigation::normalise(panel.path, name);
    DescriptionFiles descriptions;
    DeleteEngine engine(descriptions);
    engine.setConfirmations(settings().Confirmations);
    {
        RunningOperation running;
        struct stat status;
        // lstat treats a link to a directory as a file, so only the link is removed. A path that
        // does not exist also goes to deleteFile, whose error box reports it.
        const bool directory =
            lstat(fileNameToBytes(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        // The tree cache changes only when the directory really went.
        if (directory && engine.deleteDirectory(path) == 0) {
            CTreeSet::instance().directoryRemoved(path);
            CTreeSet::instance().saveModified();
        } else if (!directory) {
            engine.deleteFile(path, DeleteEngine::kSingle);
        }
        engine.closeWindow();
    }
    rereadBoth(panel, other);
    return 0;
}
