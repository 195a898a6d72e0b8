/*
 * Runs the copy and move commands from a file panel. run gathers the chosen entries into a Plan,
 * takes the destination from a preset or from CCopyDlg, resolves and checks it, adds up sizes for
 * the progress display, and hands each entry to CopyEngine in process. finish marks both panels
 * for reread. The Plan carries state between these steps: the resolved destination, the overwrite
 * policy, whether sizes are counted, and the last destination written. finish uses that last
 * destination to put the cursor on a single entry moved within its own directory.
 */
#include "fileops/CopyCommand.h"

#include "dialogs/MessageBox.h"
#include "fileops/CCopyDlg.h"
#include "fileops/CopyEngine.h"
#include "fileops/CopyProgress.h"
#include "fileops/DeleteEngine.h"
#include "fileops/DescriptionFiles.h"
#include "fileops/DestinationName.h"
#include "fileops/OperationState.h"
#include "fileops/SizeCounter.h"
#include "foundation/FileNameCodec.h"
#include "foundation/PathName.h"
#include "panels/CTreeSet.h"
#include "panels/PanelGeometry.h"
#include "panels/PanelNavigation.h"
#include "panels/PanelReader.h"
#include "panels/TPanel.h"
#include "shell/Settings.h"

#include <sys/stat.h>

struct CopyCommand::Plan {
    bool move = false;
    int policy = CopyEngine::kAsk;
    bool tagged = false;
    std::vector<int> indexes; // entries to process, in panel order
    Westring destination;     // as resolved from the typed text
    bool count = true;
    uint64_t total = 0;
    Westring lastDestination; // of the last entry done
    // Set only when the single, untagged entry succeeded.
    bool singleDone = false;
};

namespace {

bool statOf(const Westring& path, struct stat& status) {
    return stat(fileNameToBytes(path).c_str(), &status) == 0;
}

bool isDirectory(const Westring& path) {
    struct stat status;
    return statOf(path, status) && S_ISDIR(status.st_mode);
}

Westring entryPath(const TPanel& panel, const entry& e) {
    return PathName::withTrailingSeparator(panel.path) + e.name();
}

bool isSeparatorChar(wchar_t c) {
    return c == L' ' || c == L',' || c == L';' || c == L'\t';
}

} // namespace

bool CopyCommand::caseFiltered(const TPanel& panel) {
    const Westring& list = settings().CaseFilter;
    // CaseFilter holds file-system type names separated by space, comma, semicolon or tab. With
    // the list "vfat;ntfs", a panel of type "VFAT" matches, since both sides are lowered.
    if (panel.fileSystemType.empty() || list.empty()) return false;
    int start = 0;
    const int length = list.length();
    // Running i up to length treats the end of the list as a last separator, so the final word is
    // checked. Empty words from doubled separators are skipped.
    for (int i = 0; i <= length; ++i) {
        if (i < length && !isSeparatorChar(list[i])) continue;
        Westring word = list.substr(start, i - start);
        start = i + 1;
        if (!word.empty() && word.toLower() == Westring(panel.fileSystemType).toLower())
            return true;
    }
    return false;
}

Westring CopyCommand::defaultDestination(const TPanel& source, const TPanel& destination,
                                         int flags) {
    const entry* e = source.current();
    // When the other panel cannot take files, or when renaming in place, the entry's own name is
    // offered. Otherwise the other panel's directory with a trailing separator is offered.
    if (!destination.visible || destination.kind != kPanelFiles || destination.inArchive() ||
        (flags & kRenameInPlace))
        return e ? Westring(e->name()) : Westring();
    return PathName::withTrailingSeparator(destination.path);
}

bool CopyCommand::askDestination(TPanel& source, const TPanel& destination, int flags, Plan& plan) {
    const entry* e = source.current();
    const bool single = !plan.tagged;
    Westring prompt = single ? CCopyDlg::singlePrompt(plan.move, e->name())
                             : CCopyDlg::taggedPrompt(plan.move, int(plan.indexes.size()));
    Westring text = defaultDestination(source, destination, flags);
    // The overwrite group appears only for tagged entries or a directory.
    const bool withOverwrite = plan.tagged || e->isDirectory();
    CCopyDlg dialog(prompt, &text, &plan.policy, withOverwrite);
    if (dialog.execute() != 13) return false;
    dialog.commitAll();
    plan.destination = text;
    return true;
}

// Resolves the typed destination against the source panel's directory and
// checks it: tagged entries need an existing directory, a single entry needs
// at least an existing directory to receive its new name.
bool CopyCommand::checkDestination(const TPanel& source, Plan& plan) {
    Westring text = plan.destination.trimmed();
    if (text.empty()) return false;
    const bool pattern = DestinationName::hasWildcards(PathName::namePart(text));
    const bool slash = text.endsWith(L"/");
    Westring resolved = PanelNavigation::normalise(source.path, text);
    // A typed trailing slash is put back after normalising, so "dir/" still counts as a directory.
    if (slash && !resolved.endsWith(L"/")) resolved += L'/';
    Westring directory = pattern ? PathName::directoryPart(resolved) : resolved;
    // A resolved path of 4096 bytes or more is refused.
    if (fileNameToBytes(resolved).length() >= 4096) {
        messageBox(L"Invalid path", text.c_str(), mbOk);
        return false;
    }
    if (plan.tagged) {
        if (!isDirectory(directory)) {
            const bool likeDirectory = slash || text.sameAs(L"..") || pattern;
            messageBox(likeDirectory ? L"Directory does not exist"
                                     : L"Destination must be a valid directory",
                       text.c_str(), mbOk);
            return false;
        }
    } else if (!isDirectory(resolved) && !isDirectory(PathName::directoryPart(
                                             PathName::withoutTrailingSeparator(resolved)))) {
        messageBox(slash ? L"Directory does not exist" : L"Invalid path", text.c_str(), mbOk);
        return false;
    }
    plan.destination = resolved;
    return true;
}

bool CopyCommand::countSizes(const TPanel& source, Plan& plan) {
    if (plan.move) {
        struct stat from, to;
        Westring target = plan.destination;
        if (!isDirectory(target)) target = PathName::directoryPart(target);
        // For a move, when source and target share a device or either stat fails, counting is
        // skipped and total stays 0.
        if (!statOf(source.path, from) || !statOf(target, to) || from.st_dev == to.st_dev) {
            plan.count = false;
            return true;
        }
    }
    for (int index : plan.indexes) {
        // Any failure to count aborts the command before anything is copied.
        if (!SizeCounter::add(entryPath(source, *source.entries[index]), plan.total)) return false;
    }
    return true;
}

void CopyCommand::process(TPanel& source, Plan& plan) {
    CopyProgress progress;
    DescriptionFiles descriptions;
    DeleteEngine deleter(descriptions);
    CopyEngine engine(progress, descriptions, deleter);
    engine.setPolicy(plan.policy);
    engine.setLowerCaseNames(caseFiltered(source));
    progress.start(plan.total);
    const int count = int(plan.indexes.size());
    for (int i = 0; i < count; ++i) {
        entry& e = *source.entries[plan.indexes[i]];
        const Westring from = entryPath(source, e);
        // DestinationName::forEntry builds each entry's target from the destination, the entry's
        // name and its source path.
        const Westring to = DestinationName::forEntry(plan.destination, e.name(), from);
        const int result = plan.move ? engine.moveEntry(from, to, i + 1, count)
                                     : engine.copyEntry(from, to, i + 1, count);
        // Only a successful move of a real directory, not a link, is passed to the tree set.
        if (result == 0 && plan.move && e.isDirectory() && !e.isLink())
            CTreeSet::instance().directoryMoved(from, to);
        if (result == 0) {
            e.tagged = 0;
            e.previousTag = 1;
            plan.lastDestination = to;
            plan.singleDone = !plan.tagged;
        }
        // Cancel or a stop request ends the loop; entries already done keep their results.
        if (result == CopyEngine::kCancel || OperationState::shouldStop()) break;
    }
    progress.close();
    if (plan.move) CTreeSet::instance().saveModified();
}

void CopyCommand::finish(TPanel& source, TPanel& destination, const Plan& plan) {
    source.recountTags();
    destination.reread = true;
    source.reread = true;
    source.redraw = destination.redraw = true;
    // The cursor is placed only after a single entry was moved.
    if (!plan.move || !plan.singleDone) return;
    const Westring directory = PathName::directoryPart(plan.lastDestination);
    // The cursor moves only when the entry stayed in the source directory, that is, when it was
    // renamed.
    if (!directory.sameAs(source.path)) return;
    // The panel is read now so indexOf can find the new name.
    PanelReader::read(source);
    const int index = source.indexOf(PathName::namePart(plan.lastDestination).c_str());
    if (index >= 0) source.placeCursor(index, PanelGeometry::pageSize(source.style));
}

int CopyCommand::run(TPanel& source, TPanel& destination, int flags, const Westring* preset) {
    entry* current = source.current();
    // Returns 27 whenever there is nothing to do or the command is dropped.
    if (!current || source.inArchive() || source.kind != kPanelFiles) return 27;
    Plan plan;
    plan.move = flags & kMove;
    plan.tagged = source.taggedCount > 0;
    if (!plan.tagged && current->isParent()) return 27;
    for (int i = 0; i < source.count; ++i) {
        // These are the tagged entries, or only the current one.
        if (plan.tagged ? source.entries[i]->tagged != 0 : i == source.currentIndex())
            plan.indexes.push_back(i);
    }
    if (preset)
        plan.destination = *preset;
    else if (!askDestination(source, destination, flags, plan))
        return 27;
    if (!checkDestination(source, plan)) return 27;
    RunningOperation running;
    // Counting runs inside the RunningOperation scope; a failure returns 27 before process.
    if (plan.count && !countSizes(source, plan)) return 27;
    process(source, plan);
    finish(source, destination, plan);
    return 0;
}
