/*
 * Holds a directory tree as linked TREENODE records (first child, next sibling, parent) below a
 * root path. It resolves absolute paths to nodes by matching names component by component, and
 * keeps the tree in step with directories made, removed and moved. Nodes are freed iteratively and
 * never made past kMaxDepth. m_rows caches, per panel, the node pointers TreeRows lists. reset,
 * remove and directoryMoved empty those lists, since they may free or relink nodes. A total of -1
 * means unknown.
 */
#include "panels/CTree.h"

#include "foundation/FileNameCodec.h"
#include "panels/PanelReader.h"
#include "panels/TreeRows.h"

#include <cwchar>
#include <sys/stat.h>

CTree::CTree(const Westring& root) : m_key{root}, m_root(new TREENODE) {
    m_root->name = root;
    m_root->expanded = 1;
    m_identity = identityOf(root);
}

CTree::~CTree() {
    freeBelow(m_root);
    delete m_root;
}

// When stat fails no device number is mixed in, so the value rests on the tag and name alone. The
// 7 is the tag's length without its NUL.
uint64_t CTree::identityOf(const Westring& root) {
    // FNV-1a over a format tag, the root's name and its device number.
    uint64_t hash = 0xcbf29ce484222325ULL;
    auto mix = [&hash](const void* data, size_t size) {
        auto bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash ^= bytes[i];
            hash *= 0x100000001b3ULL;
        }
    };
    mix("vntree1", 7);
    Estring name = FileNameCodec::toBytes(root);
    mix(name.c_str(), size_t(name.length()));
    struct stat status;
    if (stat(name.c_str(), &status) == 0) {
        uint64_t device = status.st_dev;
        mix(&device, sizeof device);
    }
    return hash;
}

// Frees every descendant of node but keeps node itself, with its child link cleared; node's own
// siblings are never visited.
void CTree::freeBelow(TREENODE* node) {
    // Iterative, so a deep tree cannot exhaust the stack.
    std::vector<TREENODE*> pending;
    for (TREENODE* c = node->child; c; c = c->next)
        pending.push_back(c);
    node->child = nullptr;
    while (!pending.empty()) {
        TREENODE* n = pending.back();
        pending.pop_back();
        for (TREENODE* c = n->child; c; c = c->next)
            pending.push_back(c);
        delete n;
    }
}

void CTree::reset() {
    freeBelow(m_root);
    // -1 marks the size as unknown.
    m_root->total = -1;
    m_root->expanded = 1;
    for (auto& rows : m_rows)
        rows.second.clear();
}

// The moved children get this root as parent so pathOf and find reach them. Depths stay valid
// because both roots are at depth 0. The loaded, modified and readOnly flags are left alone.
void CTree::adopt(CTree& other) {
    reset();
    m_root->child = other.m_root->child;
    for (TREENODE* c = m_root->child; c; c = c->next)
        c->parent = m_root;
    other.m_root->child = nullptr;
    m_identity = other.m_identity;
}

// A parent at depth 63 gets no child. Without `after` the new node is appended by walking the
// whole sibling list.
TREENODE* CTree::addChild(TREENODE* parent, const Westring& name, TREENODE* after) {
    if (parent->depth >= kMaxDepth) return nullptr;
    auto* node = new TREENODE;
    node->name = name;
    node->parent = parent;
    node->depth = int8_t(parent->depth + 1);
    if (after) {
        node->next = after->next;
        after->next = node;
        return node;
    }
    TREENODE** link = &parent->child;
    while (*link)
        link = &(*link)->next;
    *link = node;
    return node;
}

// A node not found among its parent's children leaves the list as it was; node->parent is kept.
void CTree::unlink(TREENODE* node) {
    TREENODE** link = &node->parent->child;
    while (*link && *link != node)
        link = &(*link)->next;
    if (*link) *link = node->next;
    node->next = nullptr;
}

void CTree::remove(TREENODE* node) {
    if (!node || node == m_root) return;
    unlink(node);
    freeBelow(node);
    delete node;
    for (auto& rows : m_rows)
        rows.second.clear(); // rows may point at the freed nodes
}

// With root "/data", "/data/a/b/" gives "a/b" and "/data" gives "". "/database" is outside because
// the character after "/data" is 'a'. A root of "/" takes any path that begins with "/".
bool CTree::relative(const Westring& path, Westring& rest) const {
    const Westring& root = m_root->name;
    int length = root.length();
    if (root.sameAs(L"/")) {
        if (path[0] != L'/') return false;
        rest = path.substr(1);
    } else {
        if (std::wcsncmp(path.c_str(), root.c_str(), size_t(length)) != 0) return false;
        if (path[length] != 0 && path[length] != L'/') return false;
        rest = path.substr(path[length] ? length + 1 : length);
    }
    while (!rest.empty() && rest[rest.length() - 1] == L'/')
        rest.truncate(rest.length() - 1);
    return true;
}

// Exact, case-sensitive match of length and characters; the first such sibling wins.
TREENODE* CTree::childNamed(const TREENODE* parent, const wchar_t* name, int length) {
    for (TREENODE* c = parent->child; c; c = c->next)
        if (c->name.length() == length && std::wcsncmp(c->name.c_str(), name, size_t(length)) == 0)
            return c;
    return nullptr;
}

// Empty components are skipped, so "a//b" finds the same node as "a/b". The walk ends with null at
// the first missing name, and an empty rest gives the root.
TREENODE* CTree::find(const Westring& path) const {
    Westring rest;
    if (!relative(path, rest)) return nullptr;
    TREENODE* node = m_root;
    const wchar_t* p = rest.c_str();
    while (*p && node) {
        const wchar_t* slash = std::wcschr(p, L'/');
        int length = slash ? int(slash - p) : int(std::wcslen(p));
        if (length > 0) node = childNamed(node, p, length);
        p += length;
        if (*p == L'/') ++p;
    }
    return node;
}

// With root "/data" and no "x" under it, "/data/x/y" tries "/data/x" next and then finds "/data".
TREENODE* CTree::findNearest(const Westring& path) const {
    Westring part = path;
    TREENODE* node = find(part);
    while (!node && !part.empty() && !part.sameAs(L"/")) {
        part = PanelReader::parentOf(part);
        node = find(part);
    }
    return node ? node : m_root;
}

// A slash is added only when the path does not already end in one, so root "/" plus "usr" gives
// "/usr". Null or the root itself gives the root's name.
Westring CTree::pathOf(const TREENODE* node) const {
    std::vector<const TREENODE*> chain;
    for (; node && node != m_root; node = node->parent)
        chain.push_back(node);
    Westring path = m_root->name;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (path.length() == 0 || path[path.length() - 1] != L'/') path += L'/';
        path += (*it)->name;
    }
    return path;
}

// Without child or next sibling it climbs to the nearest ancestor that has a next sibling; after
// the last node it gives null.
TREENODE* CTree::following(const TREENODE* node) {
    if (node->child) return node->child;
    for (; node; node = node->parent)
        if (node->next) return node->next;
    return nullptr;
}

// The root is counted too.
int CTree::nodeCount() const {
    int count = 0;
    for (const TREENODE* n = m_root; n; n = following(n))
        ++count;
    return count;
}

// Nothing changes, and modified stays unset, when the parent has no node, the path already has
// one, or the depth limit refuses the child.
void CTree::directoryAdded(const Westring& path) {
    TREENODE* parent = find(PanelReader::parentOf(path));
    if (!parent || find(path)) return;
    Westring name = path.substr(path.findLast(L'/') + 1);
    if (name.empty() || !addChild(parent, name)) return;
    modified = true;
}

void CTree::directoryRemoved(const Westring& path) {
    TREENODE* node = find(path);
    if (!node || node == m_root) return;
    remove(node);
    modified = true;
}

// An unknown source is treated as a directory made at the destination. A move into the node's own
// branch is ignored. An unknown destination parent, an existing destination or a full-depth parent
// drops the branch as if removed. Otherwise the node is relinked as its new parent's last child,
// renamed and given new depths.
void CTree::directoryMoved(const Westring& from, const Westring& to) {
    TREENODE* node = find(from);
    TREENODE* parent = find(PanelReader::parentOf(to));
    if (!node) {
        if (parent) directoryAdded(to);
        return;
    }
    if (node == m_root) return;
    for (TREENODE* p = parent; p; p = p->parent)
        if (p == node) return; // into itself: the system refused it
    if (!parent || find(to) || parent->depth >= kMaxDepth) {
        directoryRemoved(from);
        return;
    }
    unlink(node);
    node->parent = parent;
    node->name = to.substr(to.findLast(L'/') + 1);
    TREENODE** link = &parent->child;
    while (*link)
        link = &(*link)->next;
    *link = node;
    setDepths(node, parent->depth + 1);
    for (auto& rows : m_rows)
        rows.second.clear();
    modified = true;
}

// Nodes reaching depth 63 stay but lose their children. A branch three levels deep moved under a
// parent at depth 61 keeps depths 62 and 63 and frees the rest.
void CTree::setDepths(TREENODE* node, int depth) {
    // A branch moved deeper than the limit loses the nodes past it.
    node->depth = int8_t(depth);
    std::vector<TREENODE*> pending{node};
    while (!pending.empty()) {
        TREENODE* n = pending.back();
        pending.pop_back();
        if (n != node) n->depth = int8_t(n->parent->depth + 1);
        if (n->depth >= kMaxDepth) {
            freeBelow(n);
            continue;
        }
        for (TREENODE* c = n->child; c; c = c->next)
            pending.push_back(c);
    }
}

// "usr/lib/" becomes "usr/lib", so only nodes named "lib" have their path built and checked for
// the ending "/usr/lib". The search starts at the root's first child, so the root itself is never
// returned.
TREENODE* CTree::findTail(const Westring& tail) const {
    Westring wanted = tail;
    while (!wanted.empty() && wanted[0] == L'/')
        wanted = wanted.substr(1);
    while (!wanted.empty() && wanted[wanted.length() - 1] == L'/')
        wanted.truncate(wanted.length() - 1);
    if (wanted.empty()) return nullptr;
    Westring last = wanted.substr(wanted.findLast(L'/') + 1);
    Westring suffix = Westring(L"/") + wanted;
    for (TREENODE* n = m_root->child; n; n = following(n)) {
        if (!n->name.sameAs(last)) continue;
        if (pathOf(n).endsWith(suffix.c_str())) return n;
    }
    return nullptr;
}

bool CTree::knownSize(const Westring& path, uint64_t& size) {
    TREENODE* node = find(path);
    if (!node || node->total < 0) return false;
    size = uint64_t(node->total);
    return true;
}

// Example: 100 bytes of files with children totalling 20 and 30 store 150. Any child still at -1
// leaves the node unknown.
void CTree::storeTotal(const Westring& path, uint64_t filesTotal) {
    TREENODE* node = find(path);
    if (!node) return;
    int64_t total = int64_t(filesTotal);
    for (TREENODE* c = node->child; c; c = c->next) {
        if (c->total < 0) return; // a part is unknown, so the whole is
        total += c->total;
    }
    node->total = total;
}

// m_rows[&panel] creates the panel's list on first use.
void CTree::readInto(TPanel& panel) {
    TreeRows::list(*this, panel, m_rows[&panel]);
}

void CTree::refresh(TPanel& panel, const Westring& path) {
    TreeRows::refresh(*this, panel, path, m_rows[&panel]);
}

// A panel never read gets one shared empty vector instead of a new map entry.
const std::vector<TREENODE*>& CTree::rowsOf(const TPanel& panel) const {
    static const std::vector<TREENODE*> none;
    auto it = m_rows.find(&panel);
    return it == m_rows.end() ? none : it->second;
}
