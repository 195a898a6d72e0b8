#pragma once

#include "fileops/DeleteProgress.h"
#include "foundation/Westring.h"

class DescriptionFiles;

// Deleting files and directory trees for one command, with the read-only
// policy, the "Delete tree?" question and the description lines of deleted
// entries. Copy and move use it to remove overwritten destinations and moved
// sources.
//
// Results: 0 deleted, kCancel when the user cancelled the whole command, a
// positive value when the entry was skipped or could not be deleted (an
// errno value, or kSkipped when the user chose to keep it).
//
// Application thread only; questions are message boxes.
class DeleteEngine {
public:
    static constexpr int kCancel = -1;
    static constexpr int kSkipped = 0x7FFF0000;

    enum ReadOnlyPolicy { kAsk = 0, kAll = 1, kNone = 2 };
    enum Mode {
        kSingle = 0,    // one file: the window is closed afterwards
        kSeries = 1,    // one of many: the window stays
        kCloseOnly = 2, // close the window, delete nothing
        kPartOf = 3,    // part of another operation: no window of its own
        kSilent = 4,    // no window, read-only files deleted, errors not shown
    };
    // Bits of the "Confirmations" setting that concern deleting.
    enum : int { kNoTreeQuestion = 4, kTreeQuestionButtons = 16 };

    explicit DeleteEngine(DescriptionFiles& descriptions);

    // Policy Ask, no delete-trees answer: the start of a command.
    void reset();
    int readOnlyPolicy() const { return m_policy; }
    void setReadOnlyPolicy(int policy) { m_policy = policy; }
    bool deleteTrees() const { return m_deleteTrees; }
    void setDeleteTrees(bool on) { m_deleteTrees = on; }
    void setConfirmations(int bits) { m_confirmations = bits; }
    // True once a directory was removed in this command.
    bool directoriesDeleted() const { return m_directoriesDeleted; }

    // Deletes a file, a symbolic link (never what it points to) or any other
    // non-directory entry.
    int deleteFile(const Westring& path, int mode);
    // The read-only question for a file that a copy is about to replace:
    // 0 to go ahead, kSkipped or kCancel.
    int checkOverwrite(const Westring& path) { return checkReadOnlyFile(path, kPartOf); }
    // Deletes a directory and everything in it, asking first at the top
    // level when it is not empty.
    int deleteDirectory(const Westring& path);
    void closeWindow() { m_progress.close(); }

    // The read-only test: no write bit for the process's class of user.
    static bool isReadOnly(unsigned mode, unsigned owner, unsigned group);

private:
    int askReadOnly(const wchar_t* question, const Westring& path);
    int askReadOnlyFile(const Westring& path);
    int checkReadOnlyFile(const Westring& path, int mode);
    int removeFile(const Westring& path, int mode);
    // Deleting one file of a directory being emptied: the same steps through
    // the directory's descriptor, which spares the system a path walk per file.
    struct Folder {
        int fd;
        bool hasDescriptions;
    };
    int deleteChild(const Folder& folder, const char* name, const Westring& path);
    int checkReadOnlyChild(const Folder& folder, const char* name, const Westring& path);
    int checkReadOnlyDirectory(const Westring& path, int deleteMode);
    int deleteContents(const Westring& path);
    int removeEmptyDirectory(const Westring& path);
    int askTree(const Westring& path);

    DescriptionFiles& m_descriptions;
    DeleteProgress m_progress;
    int m_policy = kAsk;
    bool m_deleteTrees = false;
    int m_confirmations = 0;
    int m_depth = 0;
    bool m_directoriesDeleted = false;
};
