#pragma once

#include "foundation/Westring.h"
#include "panels/Entry.h"

#include <cstdint>

class TPanel;

// What the directory information panel shows about an open archive.
struct PanelArchiveSummary {
    Westring file; // the archive's file name
    Westring type; // the archive type's name
    bool uncompressedKnown = false;
    uint64_t uncompressed = 0;
    uint64_t compressed = 0;
};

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
    // The real directory that holds the outermost archive, where commands
    // for the panel run. Known without asking the file system, which may
    // have stopped answering.
    virtual Westring hostDirectory() const = 0;
    // The innermost level's file, type and totals.
    virtual PanelArchiveSummary summary() const { return {}; }
};
