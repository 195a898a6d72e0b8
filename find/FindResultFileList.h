#pragma once

#include "viewer/ViewerFileList.h"

class FFEntryStore;

// The results of a search for the viewer: Alt-Up and Alt-Down step over the
// results that are files, each opened at its match.
class FindResultFileList : public ViewerFileList {
public:
    FindResultFileList(FFEntryStore& store, int& cursor) : m_store(store), m_cursor(cursor) {}

    Westring currentPath() const override;
    int64_t startOffset() const override;
    bool step(int direction) override;

private:
    FFEntryStore& m_store;
    int& m_cursor;
};
