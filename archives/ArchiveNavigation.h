#pragma once

class TPanel;

// Going into archives and about in them, for the panel keys.
// Application thread only.
class ArchiveNavigation {
public:
    // Enter or Ctrl-PgDn on a file: when the file is an archive the panel
    // enters it and shows its root. True when the key was used up (entered,
    // or a broken archive reported); false when the file is no archive and
    // the key means something else for it. In an archive panel the member
    // is looked at through its local copy, and an archive member opens as
    // an archive inside the archive.
    static bool enterArchive(TPanel& panel);
    // Ctrl-\ inside an archive: its root directory. False outside archives.
    static bool toArchiveRoot(TPanel& panel);

private:
    static bool enterNested(TPanel& panel);
};
