/*
 * Runs the archive commands of the panels. Each command takes the tagged entries, or the one under
 * the cursor, asks for a destination or a name, and runs the configured archiver for the innermost
 * archive's type inside a working directory chosen for that command. Extraction goes into a
 * temporary directory made inside the destination; each member is then moved out with CopyEngine
 * and the directory is removed, and extract-and-move then deletes the same members through
 * runDelete. Compressing runs from the source directory and may delete the sources afterwards.
 * compressType keeps the type last chosen for new archives.
 */
#include "archives/ArchiveOperations.h"

#include "archives/ArchiveLevels.h"
#include "archives/ArchiveTemp.h"
#include "archives/ArchiverCommand.h"
#include "archives/ArchiverRun.h"
#include "archives/CArchiveDlg.h"
#include "archives/CCompressFilesDlg.h"
#include "archives/SafeTree.h"
#include "archives/WorkingDirectory.h"
#include "dialogs/MessageBox.h"
#include "fileops/CopyCommand.h"
#include "fileops/CopyEngine.h"
#include "fileops/CopyProgress.h"
#include "fileops/DeleteEngine.h"
#include "fileops/DescriptionFiles.h"
#include "fileops/OperationState.h"
#include "foundation/FileNameCodec.h"
#include "foundation/PathName.h"
#include "panels/PanelNavigation.h"
#include "panels/TPanel.h"
#include "shell/Settings.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace {

ArchiveLevels* levelsOf(TPanel& panel) {
    return dynamic_cast<ArchiveLevels*>(panel.archive.get());
}

const TArchiverDefinition& definitionOf(const CArchive& archive) {
    return settings().Archivers[archive.type()];
}

Westring join(const Westring& directory, const Westring& name) {
    // Avoids a doubled slash: "/" and "a" give "/a", while "/x" and "a" give "/x/a".
    return directory.endsWith(L"/") ? directory + name : directory + L"/" + name;
}

bool isDirectory(const Westring& path) {
    struct stat status {};
    // stat follows links, so a link to a directory counts as a directory.
    return stat(FileNameCodec::toBytes(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

int ArchiveOperations::compressType = 0;

// Tags win over the cursor: when any entry is tagged, only tagged entries are taken. The parent
// entry is never taken. Each item keeps its index for retag.
std::vector<ArchiveOperations::Item> ArchiveOperations::chosen(const TPanel& panel) {
    std::vector<Item> items;
    for (int i = 0; i < panel.count; ++i) {
        const entry& e = *panel.entries[i];
        bool wanted = panel.taggedCount > 0 ? e.tagged != 0 : i == panel.currentIndex();
        if (wanted && !e.isParent()) items.push_back({i, Westring(e.name()), e.isDirectory()});
    }
    return items;
}

// Accepts only an absolute path to an existing directory and rewrites it in normalised form. When
// the directory is missing, a trailing slash selects the message that it does not exist; without
// one, the message says it must be a directory.
bool ArchiveOperations::checkDestination(Westring& destination) {
    Westring typed = destination.trimmed();
    if (typed.empty() || typed[0] != L'/') {
        messageBox(Westring(L"Invalid path"), typed);
        return false;
    }
    if (!isDirectory(typed)) {
        messageBox(Westring(typed.endsWith(L"/") ? L"Directory does not exist"
                                                 : L"Destination must be a valid directory"),
                   typed);
        return false;
    }
    destination = PanelNavigation::normalise(L"/", typed);
    return true;
}

bool ArchiveOperations::moveOut(const Westring& temp, const Westring& base,
                                const std::vector<Item>& items, const Westring& destination) {
    CopyProgress progress;
    DescriptionFiles descriptions;
    DeleteEngine deleter(descriptions);
    CopyEngine engine(progress, descriptions, deleter);
    // The temporary directory lies inside the destination: members move by
    // renaming, so there are no bytes to count.
    progress.start(0);
    bool all = true;
    int count = int(items.size());
    // Items are moved one by one. A failed item clears all and the loop goes on, while a cancel or
    // a stop request returns false at once.
    for (int i = 0; i < count; ++i) {
        Westring relative = base + items[i].name;
        // What the archiver made is outside input too: never follow a link
        // it left on the way to a member.
        if (!SafeTree::noLinksOnTheWay(temp, relative)) {
            all = false;
            continue;
        }
        int result =
            engine.moveEntry(join(temp, relative), join(destination, items[i].name), i + 1, count);
        if (result != 0) all = false;
        if (result == CopyEngine::kCancel || OperationState::shouldStop()) return false;
    }
    progress.close();
    return all;
}

void ArchiveOperations::retag(TPanel& panel, const std::vector<Item>& items) {
    // Tags the entries at the items' saved indexes again; any index at or past the current count
    // is skipped, then tag totals are recounted.
    for (const Item& item : items)
        if (item.index < panel.count) panel.entries[item.index]->tagged = 1;
    panel.recountTags();
}

int ArchiveOperations::extract(TPanel& panel, TPanel& other, bool move, const Westring* preset) {
    ArchiveLevels* levels = levelsOf(panel);
    std::vector<Item> items = chosen(panel);
    if (!levels || items.empty()) return 27;
    CArchive& archive = levels->innermost();
    // Destination: the preset when one is given; else hostDirectory when the other panel is hidden
    // or itself inside an archive; else the other panel's path.
    Westring destination = preset                                ? *preset
                           : other.inArchive() || !other.visible ? levels->hostDirectory()
                                                                 : other.path;
    if (!preset) {
        CArchiveDlg dialog(move ? L"Extract and Move" : L"Extract",
                           CArchiveDlg::prompt(L"Extract", items[0].name, panel.taggedCount),
                           &destination);
        // Any result other than 13 is treated as cancel.
        if (dialog.execute() != 13) return 27;
    }
    if (!checkDestination(destination)) return 27;
    Westring temp;
    // Made inside the destination so members can be moved out by renaming (see moveOut).
    if (ArchiveTemp::makeDirectory(destination, temp) != 0) {
        messageBox(Westring(L"Unable to create temporary directory"), destination);
        return 27;
    }
    // Remembered before the archiver runs; retag uses it afterwards.
    bool tagged = panel.taggedCount > 0;
    RunningOperation running;
    const TArchiverDefinition& definition = definitionOf(archive);
    Westring base = levels->archiverBase(panel.path);
    int result = -1;
    {
        WorkingDirectory inside(temp);
        if (inside.error() == 0)
            result = ArchiverRun::run(definition.Extract, archive.path(), base, panel, definition,
                                      ArchiverRun::kExtract);
    }
    // Members are moved out only after a successful archiver run; the temporary directory is
    // removed either way, along with anything still in it.
    bool allMoved = result == 0 && moveOut(temp, base, items, destination);
    ArchiveTemp::remove(temp);
    panel.reread = other.reread = true;
    panel.redraw = other.redraw = true;
    // Members are deleted from the archive only when every item was moved out.
    if (move && allMoved) {
        // The same members again: tagged as they were, or the one under
        // the cursor.
        if (tagged) retag(panel, items);
        runDelete(panel);
    }
    return 0;
}

void ArchiveOperations::removeSources(TPanel& source, const std::vector<Item>& items) {
    DescriptionFiles descriptions;
    DeleteEngine deleter(descriptions);
    deleter.setDeleteTrees(true);
    for (const Item& item : items) {
        Westring path = join(source.path, item.name);
        int result = item.directory ? deleter.deleteDirectory(path) : deleter.deleteFile(path, 0);
        // Cancel in the delete engine stops the remaining items; other failures go on to the next
        // item.
        if (result == DeleteEngine::kCancel) break;
    }
    deleter.closeWindow();
}

int ArchiveOperations::compressInto(TPanel& source, TPanel& archivePanel, bool move,
                                    const Westring* preset) {
    ArchiveLevels* levels = levelsOf(archivePanel);
    std::vector<Item> items = chosen(source);
    // Sources that are themselves inside an archive are refused.
    if (!levels || items.empty() || source.inArchive()) return 27;
    CArchive& archive = levels->innermost();
    Westring destination = preset ? *preset : archivePanel.path;
    if (!preset) {
        CArchiveDlg dialog(move ? L"Compress and Move" : L"Compress",
                           CArchiveDlg::prompt(L"Compress", items[0].name, source.taggedCount),
                           &destination);
        if (dialog.execute() != 13) return 27;
    }
    destination = destination.trimmed();
    // Trailing slashes are dropped but a lone "/" is kept, so "/a/b/" compares equal to a root of
    // "/a/b".
    while (destination.length() > 1 && destination.endsWith(L"/"))
        destination.truncate(destination.length() - 1);
    // The panel shows the archive's root here (an archive inside an archive
    // is read from a copy elsewhere).
    const Westring root = levels->rootPath();
    // A destination outside the archive becomes an ordinary copy or move.
    if (!ArchiveLevels::isAtOrBelow(destination, root))
        return CopyCommand::run(source, archivePanel, move ? CopyCommand::kMove : 0, &destination);
    // GZip and BZip2 files hold a single file, so nothing can be added to them.
    if (archive.type() == kArchiveGzip || archive.type() == kArchiveBzip2) {
        messageBox(Westring(archive.type() == kArchiveGzip ? L"Cannot add to a GZip file"
                                                           : L"Cannot add to a BZip2 file"),
                   root);
        return 27;
    }
    // At or below the root but of a different length means a subdirectory; only the root accepts
    // new members.
    if (destination.length() != root.length()) {
        messageBox(Westring(L"Compressing into subdirectories not supported"), destination);
        return 27;
    }
    for (const Item& item : items) {
        // Adding the archive to itself would have the archiver read what it
        // is writing; moving it in would lose it.
        if (join(source.path, item.name).sameAs(archive.path())) {
            messageBox(Westring(L"Cannot move an archive into itself"), archive.path());
            return 27;
        }
    }
    RunningOperation running;
    const TArchiverDefinition& definition = definitionOf(archive);
    int result = -1;
    {
        // Run from the source directory so the archiver sees the items by their plain names; the
        // empty base means no prefix.
        WorkingDirectory inside(source.path);
        if (inside.error() == 0)
            result = ArchiverRun::run(definition.Compress, archive.path(), Westring(), source,
                                      definition, ArchiverRun::kCompress);
    }
    // Sources are deleted only when the archiver reported success.
    if (move && result == 0) removeSources(source, items);
    // Marked whatever the archiver's result.
    levels->markChanged();
    source.reread = archivePanel.reread = true;
    source.redraw = archivePanel.redraw = true;
    return 0;
}

// Callers pass only panels whose archive is an ArchiveLevels; extract and deleteMembers both check
// this before calling.
int ArchiveOperations::runDelete(TPanel& panel) {
    ArchiveLevels* levels = levelsOf(panel);
    CArchive& archive = levels->innermost();
    const TArchiverDefinition& definition = definitionOf(archive);
    int result = -1;
    {
        // Runs in the directory that holds the archive file.
        WorkingDirectory beside(PathName::directoryPart(archive.path()));
        if (beside.error() == 0)
            result = ArchiverRun::run(definition.Delete, archive.path(),
                                      levels->archiverBase(panel.path), panel, definition,
                                      ArchiverRun::kCompress);
    }
    panel.reread = panel.redraw = true;
    // Reopened to see what is left; a failed reopen or an empty archive sends the panel to the
    // directory part of the archive's root path.
    if (archive.reopen() != 0 || archive.entries().count() == 0) {
        // Emptied or removed: the panel shows the directory that held it
        // (the outer archive's, for an archive inside an archive).
        Westring holder = PathName::directoryPart(levels->rootPath());
        PanelNavigation::changeDirectory(panel, holder);
    }
    return result;
}

int ArchiveOperations::deleteMembers(TPanel& panel) {
    ArchiveLevels* levels = levelsOf(panel);
    std::vector<Item> items = chosen(panel);
    if (!levels || items.empty()) return 27;
    CArchive& archive = levels->innermost();
    // An empty delete command means this archiver cannot delete members.
    if (definitionOf(archive).Delete.empty()) {
        Westring text =
            Westring(L"Deleting from ") + archiveTypeName(archive.type()) + L" not supported";
        messageBox(text, levels->rootPath());
        return 27;
    }
    // One member is named in quotes; several are given by count, e.g. "3 members".
    Westring what = items.size() > 1
                        ? Westring::fromUtf8(std::to_string(items.size()).c_str()) + L" members"
                        : Westring(L"\"") + items[0].name + L"\"";
    // Any answer other than Yes cancels.
    if (messageBox(Westring(L"Delete ") + what + L" from the archive?", levels->rootPath(),
                   mbOkCancel) != mbYes)
        return 27;
    RunningOperation running;
    runDelete(panel);
    return 0;
}

// Default name for a new archive: placed in the other panel's directory when that panel shows
// plain files, else in the source's. It is named after the current entry without its last
// extension ("notes.txt" gives "notes"), or "archive" when there is no entry or it is the parent.
Westring ArchiveOperations::archiveName(const TPanel& source, const TPanel& other) {
    const entry* current = source.current();
    bool otherShowsFiles = other.visible && other.kind == kPanelFiles && !other.inArchive();
    Westring directory = otherShowsFiles ? other.path : source.path;
    Westring name =
        !current || current->isParent() ? Westring(L"archive") : Westring(current->name());
    int dot = name.findLast(L'.');
    // dot > 0 keeps a name that only starts with a dot, such as ".profile", whole.
    if (dot > 0) name.truncate(dot);
    return join(directory, name);
}

namespace {

bool endsWithNoCase(const Westring& text, const wchar_t* suffix) {
    Westring lower = text;
    lower.toLower();
    return lower.endsWith(suffix);
}

// The extension a new archive of `type` gets unless it has one of its own.
Westring withExtension(const Westring& name, int type) {
    // Matching ignores case: "backup" becomes "backup.gz", while "a.TGZ" stays as it is.
    if (type == kArchiveGzip && !endsWithNoCase(name, L".gz") && !endsWithNoCase(name, L".tgz"))
        return name + L".gz";
    if (type == kArchiveTar && !endsWithNoCase(name, L".tar")) return name + L".tar";
    if (type == kArchiveBzip2 && !endsWithNoCase(name, L".bz2") && !endsWithNoCase(name, L".tbz"))
        return name + L".bz2";
    return name;
}

} // namespace

int ArchiveOperations::compressFiles(TPanel& source, TPanel& other) {
    std::vector<Item> items = chosen(source);
    if (source.inArchive() || source.kind != kPanelFiles || items.empty()) return 27;
    Westring name = archiveName(source, other);
    int type = compressType;
    CCompressFilesDlg dialog(&name, &type);
    if (dialog.execute() != 13) return 27;
    // The type is remembered even if the name then turns out empty.
    compressType = type;
    name = name.trimmed();
    if (name.empty()) return 27;
    // GZip and BZip2 hold one file, so a selection of several entries is refused.
    if ((type == kArchiveGzip || type == kArchiveBzip2) && items.size() > 1) {
        Westring text =
            Westring(archiveTypeName(type)) + L" archives cannot contain multiple files";
        messageBox(text, name);
        return 27;
    }
    name = withExtension(name, type);
    RunningOperation running;
    const TArchiverDefinition& definition = settings().Archivers[type];
    {
        WorkingDirectory inside(source.path);
        if (inside.error() == 0)
            ArchiverRun::run(definition.Compress, name, Westring(), source, definition,
                             ArchiverRun::kCompress);
    }
    source.reread = other.reread = true;
    source.redraw = other.redraw = true;
    return 0;
}
