#pragma once

#include "archives/CArchive.h"
#include "panels/PanelArchive.h"

#include <cstdint>
#include <memory>
#include <vector>

class TPanel;

// The local copy of the member last taken out of an archive for viewing,
// editing or running: its temporary directory, its path inside the
// archive and its modification time right after extraction.
struct MemberCopy {
    Westring directory;  // empty: none
    Westring memberPath; // as named to the archiver
    int64_t time = 0;
    int64_t timeNanoseconds = 0;

    Westring localPath() const { return directory + L"/" + memberPath; }
};

// The archives a panel has entered, outermost first. The panel's path runs
// through the innermost one: "/home/u/a.zip/docs" shows the directory
// "docs" of the archive "/home/u/a.zip". An archive inside an archive is
// read from the outer level's member copy and shown under the member's own
// path ("/home/u/a.tar/inner.zip/docs"), so ".." at its root returns to the
// outer archive. Leaving a level puts a changed member copy back into its
// archive and removes the copy.
class ArchiveLevels : public PanelArchive {
public:
    explicit ArchiveLevels(TPanel& panel) : m_panel(panel) {}
    ~ArchiveLevels() override;

    // Takes an archive already read; its path must be the panel's path or
    // lie on it.
    void push(std::unique_ptr<CArchive> archive);
    // Takes an archive read from a member copy of the innermost level; the
    // panel shows it at `shownAt` (the member's path in the panel).
    void push(std::unique_ptr<CArchive> archive, const Westring& shownAt);

    bool validate(const Westring& panelPath) override;
    int open(const Westring& panelPath, entry*& found) override;
    int next(entry*& found) override;
    void close() override {}
    Westring rootPath() const override;
    PanelArchiveSummary summary() const override;

    CArchive& innermost() { return *m_levels.back().archive; }
    MemberCopy& memberCopy() { return m_levels.back().copy; }
    bool empty() const { return m_levels.empty(); }
    // The next validate() reads the innermost archive again (an archiver
    // changed it).
    void markChanged() {
        if (!m_levels.empty()) m_levels.back().changed = true;
    }
    // The directory inside the innermost archive that `panelPath` names
    // ("" for its root).
    Westring insidePath(const Westring& panelPath) const;
    // The same directory as the archiver names it: "docs/" (or "./docs/"
    // when the members there carry that prefix), "" at the root.
    Westring archiverBase(const Westring& panelPath) const;
    Westring hostDirectory() const override;
    // Remembers a directory of member copies made for a command, removed
    // when the innermost level is left.
    void adoptCopies(const Westring& directory) { m_levels.back().copies.push_back(directory); }
    // True when path is `root` or lies below it (letter case ignored).
    static bool isAtOrBelow(const Westring& path, const Westring& root);

private:
    struct Level {
        std::unique_ptr<CArchive> archive;
        Westring shownAt; // the panel path of the archive's root
        MemberCopy copy;
        std::vector<Westring> copies;
        bool changed = false;
    };

    // Reads the archive again when its file changed since it was read;
    // false when it is no longer a readable archive.
    static bool refresh(Level& level);
    void pop();

    TPanel& m_panel;
    std::vector<Level> m_levels;
};
