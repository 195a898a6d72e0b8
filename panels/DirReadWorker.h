#pragma once

#include "foundation/Westring.h"

#include <memory>
#include <vector>

struct entry;

// Reads one directory on a thread of its own, so that a file system which
// stops answering holds up only that thread and never the caller. The caller
// takes the entries as they come and may walk away at any time: the thread
// then finishes on its own, frees what it read, and is never waited for.
class DirReadWorker {
public:
    // Runs on the reading thread after each entry it reads, before the entry
    // is handed over; null outside tests, which stall a read with it.
    static void (*afterEachScan)();

    explicit DirReadWorker(const Westring& directory);
    // Abandons the read if it is still running.
    ~DirReadWorker();
    DirReadWorker(const DirReadWorker&) = delete;
    DirReadWorker& operator=(const DirReadWorker&) = delete;

    // Waits at most `milliseconds` until there is something new: entries,
    // the open's result or the end.
    void wait(int milliseconds);
    // Moves the entries read so far into `out` (the caller owns them).
    void take(std::vector<entry*>& out);
    // The result of opening the directory: -1 while the open still runs,
    // then 0 or the scanner's code.
    int openCode() const;
    // True once the thread has read everything it will read.
    bool finished() const;
    // Stops taking entries; the thread ends at its next chance, alone.
    void abandon();

private:
    struct Shared;
    static void run(std::shared_ptr<Shared> shared, Westring directory);

    std::shared_ptr<Shared> m_shared;
};
