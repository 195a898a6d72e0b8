#pragma once

#include "archives/CArchive.h"
#include "panels/PanelArchive.h"

#include <memory>
#include <vector>

// The archives a panel has entered, outermost first. The panel's path runs
// through the innermost one: "/home/u/a.zip/docs" shows the directory
// "docs" of the archive "/home/u/a.zip".
class ArchiveLevels : public PanelArchive {
public:
    // Takes an archive already read; its path must be the panel's path or
    // lie on it.
    void push(std::unique_ptr<CArchive> archive);

    bool validate(const Westring& panelPath) override;
    int open(const Westring& panelPath, entry*& found) override;
    int next(entry*& found) override;
    void close() override {}
    Westring rootPath() const override;

    CArchive& innermost() { return *m_levels.back(); }
    bool empty() const { return m_levels.empty(); }
    // The directory inside the innermost archive that `panelPath` names
    // ("" for its root).
    Westring insidePath(const Westring& panelPath) const;
    // True when path is `root` or lies below it (letter case ignored).
    static bool isAtOrBelow(const Westring& path, const Westring& root);

private:
    // Reads the archive again when its file changed since it was read;
    // false when it is no longer a readable archive.
    static bool refresh(CArchive& archive);

    std::vector<std::unique_ptr<CArchive>> m_levels;
};
