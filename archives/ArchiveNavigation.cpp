/*
 * Handles entering an archive from a panel. A plain file is opened directly and wrapped in a new
 * ArchiveLevels. A member of an archive is first extracted through ArchiveMemberCopy and then
 * pushed onto the existing levels as a further archive. A failed open counts as handled only when
 * the archive reports an error message.
 */
#include "archives/ArchiveNavigation.h"

#include "archives/ArchiveLevels.h"
#include "archives/ArchiveMemberCopy.h"
#include "dialogs/MessageBox.h"
#include "foundation/PathName.h"
#include "panels/PanelNavigation.h"
#include "panels/TPanel.h"

#include <cerrno>
#include <memory>

bool ArchiveNavigation::enterArchive(TPanel& panel) {
    entry* e = panel.current();
    if (!e || e->isDirectory()) return false;
    if (panel.inArchive()) return enterNested(panel);
    Westring name(e->name());
    Westring path = panel.isRoot() ? Westring(L"/") + name : panel.path + L"/" + name;
    auto archive = std::make_unique<CArchive>();
    int result = archive->open(path, CArchive::Progress::kShown);
    if (result != 0) {
        // An open failure without an error message means the file is no archive, so the key keeps
        // its other meaning.
        if (!archive->error()) return false;
        messageBox(Westring::fromUtf8(archive->error()), path);
        return true;
    }
    auto levels = std::make_unique<ArchiveLevels>(panel);
    levels->push(std::move(archive));
    panel.archive = std::move(levels);
    // If the panel cannot change into the archive, the new levels are dropped again.
    if (PanelNavigation::changeDirectory(panel, name) != 0) panel.archive.reset();
    panel.redraw = true;
    return true;
}

// A member is read from its local copy, which stays while the panel is
// inside (and goes back into the outer archive if it changed there).
bool ArchiveNavigation::enterNested(TPanel& panel) {
    auto* levels = dynamic_cast<ArchiveLevels*>(panel.archive.get());
    if (!levels) return false;
    Westring name(panel.current()->name());
    Westring local = ArchiveMemberCopy::localFile(panel, name);
    if (local.empty()) return true; // the user was told why
    auto archive = std::make_unique<CArchive>();
    if (archive->open(local, CArchive::Progress::kShown) != 0) {
        if (!archive->error()) return false;
        messageBox(Westring::fromUtf8(archive->error()), name);
        return true;
    }
    // The nested archive is shown at the member's normalised path in the panel; if that cannot be
    // entered, the panel falls back to the directory part of that path.
    Westring shownAt = PanelNavigation::normalise(panel.path, name);
    levels->push(std::move(archive), shownAt);
    if (PanelNavigation::changeDirectory(panel, shownAt) != 0)
        PanelNavigation::changeDirectory(panel, PathName::directoryPart(shownAt));
    panel.redraw = true;
    return true;
}

bool ArchiveNavigation::toArchiveRoot(TPanel& panel) {
    if (!panel.inArchive()) return false;
    PanelNavigation::changeDirectory(panel, panel.archive->rootPath());
    panel.redraw = true;
    return true;
}
