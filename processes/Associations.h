#pragma once

#include "foundation/Westring.h"
#include "shell/Settings.h"

struct entry;

// Lookups in the association lists of the settings: the first record whose
// pattern matches wins. Empty results mean no match.
class Associations {
public:
    // [Associations] for a panel entry (the pattern may test attributes,
    // size and dates).
    static Westring forEntry(const entry& e);
    static Westring forEntry(const AssociationList& list, const entry& e);
    // [Viewer Associations] / [Editor Associations] by file name.
    static Westring viewerFor(const Westring& name);
    static Westring editorFor(const Westring& name);
    static Westring forName(const AssociationList& list, const Westring& name);
};
