#include "archives/ArchiveNavigation.h"

#include "archives/ArchiveLevels.h"
#include "dialogs/MessageBox.h"
#include "panels/PanelNavigation.h"
#include "panels/TPanel.h"

#include <cerrno>
#include <memory>

bool ArchiveNavigation::enterArchive(TPanel& panel) {
    entry* e = panel.current();
    // Archives inside archives are not opened.
    if (!e || e->isDirectory() || panel.inArchive()) return false;
    Westring name(e->name());
    Westring path = panel.isRoot() ? Westring(L"/") + name : panel.path + L"/" + name;
    auto archive = std::make_unique<CArchive>();
    int result = archive->open(path, CArchive::Progress::kShown);
    if (result != 0) {
        if (!archive->error()) return false;
        messageBox(Westring::fromUtf8(archive->error()), path);
        return true;
    }
    auto levels = std::make_unique<ArchiveLevels>(panel);
    levels->push(std::move(archive));
    panel.archive = std::move(levels);
    if (PanelNavigation::changeDirectory(panel, name) != 0) panel.archive.reset();
    panel.redraw = true;
    return true;
}

bool ArchiveNavigation::toArchiveRoot(TPanel& panel) {
    if (!panel.inArchive()) return false;
    PanelNavigation::changeDirectory(panel, panel.archive->rootPath());
    panel.redraw = true;
    return true;
}
