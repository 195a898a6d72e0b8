/*
 * Lets the viewer walk a panel's file entries. Paths join the panel's directory with the entry
 * name, step moves the panel cursor past directories, and finished re-reads the current entry's
 * size and time before the panel is redrawn.
 */
#include "viewer/PanelFileList.h"

#include "foundation/FileNameCodec.h"
#include "foundation/PathName.h"
#include "panels/DosDateTime.h"
#include "panels/PanelNavigation.h"
#include "panels/TPanel.h"

#include <sys/stat.h>

Westring PanelFileList::pathOf(const TPanel& panel, const entry& e) {
    return PathName::withTrailingSeparator(panel.path) + Westring(e.name());
}

Westring PanelFileList::currentPath() const {
    const entry* e = m_panel.current();
    return e ? pathOf(m_panel, *e) : Westring();
}

bool PanelFileList::step(int direction) {
    // Starts one past the cursor in the given direction and stops at either end of the list. True
    // only when the cursor really lands on the file found.
    for (int i = m_panel.currentIndex() + direction; i >= 0 && i < m_panel.count; i += direction) {
        if (m_panel.entries[i]->isDirectory()) continue;
        PanelNavigation::moveTo(m_panel, i);
        return m_panel.currentIndex() == i;
    }
    return false;
}

void PanelFileList::finished() {
    if (entry* e = m_panel.current()) refresh(m_panel, *e);
    m_panel.redraw = true;
}

void PanelFileList::refresh(const TPanel& panel, entry& e) {
    struct stat status;
    // When stat fails, the entry keeps its old size and time.
    if (stat(FileNameCodec::toBytes(pathOf(panel, e)).c_str(), &status) != 0) return;
    e.size = static_cast<uint64_t>(status.st_size);
    const DosDateTime when = DosDateTime::fromTime(status.st_mtime);
    e.date = when.date;
    e.time = when.time;
}
