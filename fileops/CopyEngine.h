#pragma once

#include "foundation/Estring.h"
#include "foundation/Westring.h"

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

class CopyProgress;
class DeleteEngine;
class DescriptionFiles;
struct stat;

// Copies and moves single entries (files, symbolic links, special files and
// whole directories) for one copy or move command, with the overwrite policy
// and every question about existing destinations, the error boxes with
// Retry, and the descriptions that travel with the files.
//
// Guarantees: the source is never written; a destination file that could
// not be completed (error, cancel) is removed; an overwritten destination is
// replaced only once its new copy is complete (the copy is made under a
// temporary name beside it and renamed over it); holes of sparse files stay
// holes; a move deletes a source only after its copy is complete and synced
// to the disk.
//
// Results of copyEntry and moveEntry: 0 success (or skipped because the
// destination is not older), kCancel when the user cancelled the whole
// command, a positive value when the entry was skipped or failed (an errno
// value, or kSkipped after the user was told or asked).
//
// Application thread only; it polls for Esc between blocks and files.
class CopyEngine {
public:
    static constexpr int kCancel = -1;
    static constexpr int kSkipped = 0x7FFF0000;
    static constexpr size_t kBlockSize = 32768;
    static constexpr int kReadRetries = 3;

    enum Policy { kAsk = 0, kAlways = 1, kNever = 2, kIfOlder = 3 };

    CopyEngine(CopyProgress& progress, DescriptionFiles& descriptions, DeleteEngine& deleter);

    // Policy Ask and no merge-all answer: the start of a command.
    void reset();
    int policy() const { return m_policy; }
    void setPolicy(int policy) { m_policy = policy; }
    bool mergeAll() const { return m_mergeAll; }
    // Names found inside copied directories are written in lower case.
    void setLowerCaseNames(bool on) { m_lowerCaseNames = on; }

    int copyEntry(const Westring& source, const Westring& destination, int index, int count);
    int moveEntry(const Westring& source, const Westring& destination, int index, int count);
    enum class Replace { No, Yes };
    // One attempt without questions about an existing destination, which
    // gives EEXIST, unless `replace` says to put the copy in its place. In
    // move mode the source is deleted after the copy.
    int copyCore(const Westring& source, const Westring& destination, bool move,
                 Replace replace = Replace::No);

    // True when the destination's packed date and time are not older than
    // the source's (both must exist).
    static bool destinationNotOlder(const Westring& source, const Westring& destination);
    // True when destination lies inside source or is source.
    static bool isInside(const Westring& source, const Westring& destination);

private:
    static constexpr int kAgain = 0x7FFF0001; // internal: try the entry once more

    bool destinationDevice(const Westring& path, dev_t& device);
    int runEntry(const Westring& source, const Westring& destination, bool move);
    int attempt(const Westring& source, const Westring& destination, bool move, bool& rename,
                Replace replace);
    int renameEntry(const Westring& source, const Westring& destination, bool& rename,
                    Replace replace);
    int handleExisting(const Westring& source, const Westring& destination, bool offerOlder,
                       Replace& replace);
    int copyNonDirectory(const Westring& source, const Westring& destination,
                         const struct stat& status, const Estring& target, bool move);
    int replaceWithCopy(const Westring& source, const Westring& destination,
                        const struct stat& status, bool move);
    int handleError(int error, const Westring& source, const Westring& destination);
    bool skipAsNotOlder(const Westring& source, const Westring& destination) const;

    int copyLink(const Westring& source, const Estring& target);
    int copySpecial(const Estring& target, const struct stat& status);
    int copyDirectory(const Westring& source, const Westring& destination,
                      const struct stat& status, bool move);
    int mergeQuestion(const Westring& destination);
    int copyChildren(const Westring& source, const Westring& destination, bool move);
    int removeMovedDirectory(const Westring& source);
    int copyFile(const Westring& source, const Westring& destination, const struct stat& status,
                 const Estring& target, bool move);
    int copyData(int in, int out, const Westring& source, const Westring& destination,
                 const struct stat& status, uint64_t& copied);
    int copySegments(int in, int out, const Westring& source, const Westring& destination,
                     const struct stat& status, uint64_t& copied);
    int copyRange(int in, int out, const Westring& source, const Westring& destination,
                  uint64_t length, uint64_t& copied);
    static bool kernelBlock(int in, int out, size_t length, long& count, int& error);
    int readBlock(int in, char* buffer, size_t length, const Westring& source,
                  const Westring& destination, long& count);
    void skipHole(uint64_t length, uint64_t& copied);
    int finish(const Westring& source, const Westring& destination, bool move, bool isDirectory);

    CopyProgress& m_progress;
    DescriptionFiles& m_descriptions;
    DeleteEngine& m_deleter;
    int m_policy = kAsk;
    bool m_mergeAll = false;
    bool m_lowerCaseNames = false;
    unsigned m_umask;      // of the process when the command started
    Westring m_parentPath; // the last destination directory looked at, and its device
    dev_t m_parentDevice = 0;
};
