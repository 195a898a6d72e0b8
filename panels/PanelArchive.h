#pragma once

#include "foundation/Westring.h"
#include "panels/Entry.h"

class TPanel;

// The open archive levels of a panel, as the archive module provides them.
// Panels know archives only through this interface; outside archives the
// panel holds none.
class PanelArchive {
public:
    virtual ~PanelArchive() = default;

    // Drops the levels the panel's path has left (the path no longer begins
    // with the level's path, or the archive file is gone); false when no
    // level is left, after which the panel deletes this object.
    virtual bool validate(const Westring& panelPath) = 0;
    // Starts listing the members at panelPath (first match in `found`, which
    // the caller then owns); returns a scanner result code (0, kScanEnd, errno).
    virtual int open(const Westring& panelPath, entry*& found) = 0;
    virtual int next(entry*& found) = 0;
    virtual void close() = 0;
    // The panel path of the innermost archive's root.
    virtual Westring rootPath() const = 0;
};
