#pragma once

#include "foundation/Westring.h"
#include "panels/CMountPointList.h"

class DirReadFeedback;
class EntryStore;
class TPanel;

// Reads a panel's directory into its entry array: hidden files and the
// panel filter, sort classes, the ".." entry, tags kept across a re-read of
// the same directory, the progress window and the reactions to errors.
// Application thread only.
class PanelReader {
public:
    // Shows the directory information of a panel again; filled by the
    // information panel module (none until then).
    static void (*refreshInfo)(TPanel& panel);
    // Called after each entry a directory scan reads, with the panel's count
    // so far; null outside tests, which slow a read down with it.
    static void (*afterEachEntry)(int count);

    // The feedback used when none is given (the console one by default).
    static DirReadFeedback& defaultFeedback();
    static void setDefaultFeedback(DirReadFeedback* feedback);

    static void read(TPanel& panel);
    static void read(TPanel& panel, DirReadFeedback& feedback);

    // The mount holding path: file-system type and mount path (both empty
    // when none is known). The mount table is re-read when it changes.
    static void lookupMount(const Westring& path, Westring& type, Westring& mountPath);
    // The panel's directory was removed or unmounted: the panel moves to
    // its parent (read next; further up while that is gone too), and its
    // status line says so.
    static void leaveMissing(TPanel& panel);
    // The parent of an absolute path ("/" for "/x").
    static Westring parentOf(const Westring& path);

private:
    static bool prepare(TPanel& panel);
    static void keepTags(TPanel& panel, EntryStore& kept, Westring& cursorName);
    static bool scan(TPanel& panel, DirReadFeedback& feedback, uint64_t& filesTotal);
    static bool leaveUnread(TPanel& panel, DirReadFeedback& feedback);
    static bool handleError(TPanel& panel, DirReadFeedback& feedback, int code);
    static void addParentEntry(TPanel& panel);
    static void restoreTags(TPanel& panel, EntryStore& kept);
    static void finish(TPanel& panel, uint64_t filesTotal, const Westring& cursorName);
};
