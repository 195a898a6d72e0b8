#pragma once

#include "foundation/Westring.h"

#include <vector>

class TPanel;

// Extracting from, compressing into and deleting from archives through the
// configured archivers, and taking single members out for viewing, editing
// or running. Each command returns 0 when it ran and 27 when it was refused
// or cancelled before anything was done. Application thread only.
class ArchiveOperations {
public:
    // F5 / F6 in an archive panel: the members into a directory. A non-null
    // preset is the typed destination (no dialog).
    static int extract(TPanel& archivePanel, TPanel& other, bool move,
                       const Westring* preset = nullptr);
    // F5 / F6 towards an archive panel: the entries into the archive (a
    // destination outside it makes an ordinary copy or move).
    static int compressInto(TPanel& source, TPanel& archivePanel, bool move,
                            const Westring* preset = nullptr);
    // Shift-F7: a new archive of the entries of a directory panel.
    static int compressFiles(TPanel& source, TPanel& other);
    // F8 in an archive panel.
    static int deleteMembers(TPanel& archivePanel);

    // The type remembered by the Compress Files dialog.
    static int compressType;

private:
    struct Item {
        int index;
        Westring name;
        bool directory;
    };
    static std::vector<Item> chosen(const TPanel& panel);
    static bool checkDestination(Westring& destination);
    static bool moveOut(const Westring& temp, const Westring& base, const std::vector<Item>& items,
                        const Westring& destination);
    static void removeSources(TPanel& source, const std::vector<Item>& items);
    static void retag(TPanel& panel, const std::vector<Item>& items);
    static Westring archiveName(const TPanel& source, const TPanel& other);
    static int runDelete(TPanel& archivePanel);
};
