/*
 * Runs a modal directory chooser over the system tree. It lists the visible nodes through TreeRows
 * and loops on drawing and key handling until Enter or Esc. m_rows holds the visible nodes,
 * m_cursor an index into them and m_top the first row shown. moveTo keeps the cursor inside the
 * list and on screen. Typed characters build a case-insensitive prefix search that grows only
 * while some node matches, and Ctrl-Enter looks for the next match.
 */
#include "panels/CTreeDlg.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/KeyCodes.h"
#include "panels/CTree.h"
#include "panels/CTreeSet.h"
#include "panels/TreeRows.h"

#include <algorithm>
#include <cwctype>

namespace {

constexpr wchar_t kSeparator = 0x2500;      // ─
constexpr wchar_t kSeparatorLeft = 0x255F;  // ╟
constexpr wchar_t kSeparatorRight = 0x2562; // ╢
const wchar_t* const kHint = L"Ctrl-Enter for next match";

// Compares text with the start of name, both lowercased; empty text matches every name.
bool nameMatches(const Westring& name, const Westring& text) {
    if (text.length() > name.length()) return false;
    for (int i = 0; i < text.length(); ++i)
        if (std::towlower(wint_t(name[i])) != std::towlower(wint_t(text[i]))) return false;
    return true;
}

// Wraps to the root after the last node, so a search can go round the whole tree.
TREENODE* nextInOrder(const CTree& tree, const TREENODE* node) {
    TREENODE* next = CTree::following(node);
    return next ? next : tree.root();
}

} // namespace

// The cursor starts on the start path's node, or its nearest ancestor in the tree.
CTreeDlg::CTreeDlg(CTree& tree, const Westring& start) : m_tree(tree) {
    CConsole& console = *CConsole::current();
    int columns = console.columns();
    m_window = std::make_unique<Win>(columns / 2, 2, columns - 1, console.rows() - 4,
                                     colours[ccPanel], colours[ccPanel]);
    relist(m_tree.findNearest(start));
}

CTreeDlg::~CTreeDlg() = default;

// Empty when the tree was never loaded or the dialog was closed; otherwise the full path of the
// chosen node.
Westring CTreeDlg::choose(const Westring& start) {
    CTree& tree = CTreeSet::instance().systemTree();
    if (!tree.loaded) return Westring(); // the first scan was stopped
    CTreeDlg dialog(tree, start);
    Westring chosen;
    if (!dialog.run(chosen)) return Westring();
    return chosen;
}

// Null when the list is empty.
const TREENODE* CTreeDlg::current() const {
    return m_cursor < int(m_rows.size()) ? m_rows[size_t(m_cursor)] : nullptr;
}

// Two inside rows are kept for the separator and the search line.
int CTreeDlg::listHeight() const {
    return std::max(1, m_window->insideHeight() - 2);
}

// reveal runs before collect so the kept node can be among the rows. When it is not, the cursor
// goes to the top.
void CTreeDlg::relist(TREENODE* keep) {
    TreeRows::reveal(keep);
    TreeRows::collect(m_tree, m_rows);
    auto found = std::find(m_rows.begin(), m_rows.end(), keep);
    moveTo(found == m_rows.end() ? 0 : int(found - m_rows.begin()));
}

// With 50 rows and 20 visible, moving to 45 from top 0 sets the top to 26. The last clamp keeps
// the top at most count - height. An empty list leaves cursor and top at 0.
void CTreeDlg::moveTo(int index) {
    int count = int(m_rows.size());
    m_cursor = std::max(0, std::min(index, count - 1));
    int height = listHeight();
    if (m_cursor < m_top) m_top = m_cursor;
    if (m_cursor >= m_top + height) m_top = m_cursor - height + 1;
    m_top = std::max(0, std::min(m_top, std::max(0, count - height)));
}

void CTreeDlg::moveToNode(TREENODE* node) {
    relist(node);
}

bool CTreeDlg::run(Westring& chosen) {
    for (;;) {
        draw();
        Outcome outcome = handleKey(getKey(nullptr, -1));
        if (outcome == kClosed) return false;
        if (outcome == kChosen) {
            chosen = m_tree.pathOf(current());
            return true;
        }
    }
}

// Enter on an empty list closes rather than choosing. Ctrl-R remembers the path as text, since the
// rescan may replace the nodes. A failed rescan closes the dialog, and a path that is gone falls
// back to the root.
CTreeDlg::Outcome CTreeDlg::handleKey(uint32_t code) {
    if (code == kbEsc) return kClosed;
    if (code == kbEnter) return current() ? kChosen : kClosed;
    if (code == kbCtrl('r')) {
        TREENODE* keep = const_cast<TREENODE*>(current());
        Westring path = keep ? m_tree.pathOf(keep) : Westring(L"/");
        if (!CTreeSet::instance().rescan(m_tree)) return kClosed;
        TREENODE* node = m_tree.find(path);
        relist(node ? node : m_tree.root());
        return kGoOn;
    }
    if (handleMovement(code) || handleBranch(code)) return kGoOn;
    if (code == kbBackspace) {
        if (!m_search.empty()) m_search.truncate(m_search.length() - 1);
        return kGoOn;
    }
    // The search starts after the current node so the same match is not found again.
    if (code == kbCtrlEnter) {
        if (!m_search.empty() && current()) searchFrom(nextInOrder(m_tree, current()), m_search);
        return kGoOn;
    }
    // Control codes below 0x20 are ignored.
    if (isCharacterCode(code) && code >= 0x20) handleSearchCharacter(wchar_t(code));
    return kGoOn;
}

bool CTreeDlg::handleMovement(uint32_t code) {
    int page = listHeight();
    switch (code) {
    case kbUp:
        moveTo(m_cursor - 1);
        return true;
    case kbDown:
        moveTo(m_cursor + 1);
        return true;
    case kbPgUp:
        moveTo(m_cursor - page);
        return true;
    case kbPgDn:
        moveTo(m_cursor + page);
        return true;
    case kbHome:
        moveTo(0);
        return true;
    case kbEnd:
        moveTo(int(m_rows.size()) - 1);
        return true;
    case kbAltUp:
        sameDepth(-1);
        return true;
    case kbAltDown:
        sameDepth(1);
        return true;
    default:
        return false;
    }
}

// Plain and grey + or - act on the current node alone. The Ctrl and Ctrl-Shift grey keys pass
// `all`, and only their plus forms open. The cursor stays on the node afterwards.
bool CTreeDlg::handleBranch(uint32_t code) {
    TREENODE* node = const_cast<TREENODE*>(current());
    if (!node) return false;
    bool expand = code == '+' || code == kbGreyPlus;
    bool collapse = code == '-' || code == kbGreyMinus;
    bool all = code == kbCtrlGreyPlus || code == kbCtrlGreyMinus || code == kbCtrlShiftGreyPlus ||
               code == kbCtrlShiftGreyMinus;
    if (!expand && !collapse && !all) return false;
    bool open = expand || code == kbCtrlGreyPlus || code == kbCtrlShiftGreyPlus;
    TreeRows::setExpanded(node, open, all);
    relist(node);
    return true;
}

// Looks for the nearest row at the same depth in the given direction; when none exists the cursor
// stays.
void CTreeDlg::sameDepth(int direction) {
    const TREENODE* node = current();
    if (!node) return;
    for (int i = m_cursor + direction; i >= 0 && i < int(m_rows.size()); i += direction) {
        if (m_rows[size_t(i)]->depth == node->depth) {
            moveTo(i);
            return;
        }
    }
}

void CTreeDlg::handleSearchCharacter(wchar_t c) {
    // The search text grows only when some node matches it, starting at the current node, so a
    // current node that still matches keeps the cursor.
    if (m_search.length() >= kMaxSearch || !current()) return;
    Westring text = m_search;
    text += c;
    if (searchFrom(const_cast<TREENODE*>(current()), text)) m_search = text;
}

// The first node from `start` on, in tree order and wrapping once, whose
// name begins with text (letter case aside).
bool CTreeDlg::searchFrom(TREENODE* start, const Westring& text) {
    // The start is tested first, and the loop stops after one full round; with the wrap through
    // the root that round covers every node.
    TREENODE* node = start;
    do {
        if (nameMatches(node->name, text)) {
            moveToNode(node);
            return true;
        }
        node = nextInOrder(m_tree, node);
    } while (node != start);
    return false;
}

// Rows are cut or padded to the inside width and the cursor row is highlighted. The separator is
// two characters wider than the inside and starts at column -1. Everything is drawn between
// beginUpdate and endUpdate.
void CTreeDlg::draw() {
    CConsole& console = m_window->console();
    console.beginUpdate();
    int width = m_window->insideWidth();
    int height = listHeight();
    for (int row = 0; row < height; ++row) {
        int index = m_top + row;
        Westring text;
        if (index < int(m_rows.size())) text = TreeRows::rowText(m_rows[size_t(index)]);
        if (text.length() > width) text.truncate(width);
        while (text.length() < width)
            text += L' ';
        bool cursor = index == m_cursor;
        m_window->writeText(0, row, text, colours[cursor ? ccDirectoryHigh : ccDirectories]);
    }
    Westring line;
    line += kSeparatorLeft;
    for (int i = 0; i < width; ++i)
        line += kSeparator;
    line += kSeparatorRight;
    m_window->writeText(-1, height, line, colours[ccPanel]);
    m_window->writeCentred(-1, Westring(L" Directory Tree "), colours[ccPanel]);
    drawSearchLine();
    console.endUpdate();
}

// The hint is shown right-aligned only when it fits after the text. Width 40 with "Search: ab"
// (10) pads to 15 and adds the 25-character hint. The cursor sits after the 8-character "Search: "
// prefix and the search text.
void CTreeDlg::drawSearchLine() {
    int width = m_window->insideWidth();
    int row = listHeight() + 1;
    Westring text = Westring(L"Search: ") + m_search;
    Westring hint(kHint);
    while (text.length() + hint.length() < width)
        text += L' ';
    if (text.length() + hint.length() == width) text += hint;
    text.truncate(width);
    m_window->writeText(0, row, text, colours[ccPanel]);
    m_window->setCursor(8 + m_search.length(), row);
}
