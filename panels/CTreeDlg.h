#pragma once

#include "console/Win.h"
#include "foundation/Westring.h"

#include <cstdint>
#include <memory>
#include <vector>

class CTree;
struct TREENODE;

// The " Directory Tree " window (Alt-F10 and the "F10-Tree" buttons): the
// visible nodes at the right of the screen, a search line below them. Enter
// chooses the directory under the cursor. Application thread.
class CTreeDlg {
public:
    static constexpr int kMaxSearch = 20;

    CTreeDlg(CTree& tree, const Westring& start);
    ~CTreeDlg();

    // Runs until Enter (true, with the path in `chosen`) or Esc (false). A
    // Ctrl-R scan that is stopped closes the dialog with false.
    bool run(Westring& chosen);

    // The tree of the whole system (loaded or scanned on first use), then
    // the dialog; an empty result for Esc or a stopped first scan.
    static Westring choose(const Westring& start);

    // For tests: the node under the cursor and the search text.
    const TREENODE* current() const;
    const Westring& searchText() const { return m_search; }

private:
    enum Outcome { kGoOn, kChosen, kClosed };
    Outcome handleKey(uint32_t code);
    bool handleMovement(uint32_t code);
    bool handleBranch(uint32_t code);
    void handleSearchCharacter(wchar_t c);
    bool searchFrom(TREENODE* start, const Westring& text);
    void moveToNode(TREENODE* node);
    void moveTo(int index);
    void sameDepth(int direction);
    void relist(TREENODE* keep);
    void draw();
    void drawSearchLine();
    int listHeight() const;

    CTree& m_tree;
    std::unique_ptr<Win> m_window;
    std::vector<TREENODE*> m_rows;
    int m_cursor = 0;
    int m_top = 0;
    Westring m_search;
};
