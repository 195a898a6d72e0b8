#pragma once

#include "foundation/Westring.h"

#include <chrono>
#include <memory>

// Tells whether a directory (or an archive file) changed since the last
// question. The watching runs on a thread of its own: deciding how to watch
// asks the file system, and on a network mount whose server has gone away
// that question never returns, which must not hold up the caller.
//
// Local file systems are watched through inotify. On file systems where
// inotify misses what other machines change (NFS, SMB, FUSE such as sshfs)
// the thread polls the modification time instead, every kPollMs.
//
// The caller's side is the application thread's; the watching thread is
// never waited for: following another path or destroying the watch only
// tells it to end, and it ends alone.
class DirWatch {
public:
    enum Change { kQuiet = 0, kChanged = 1, kGone = 2 };
    enum Kind { kDirectory, kFile };
    enum Method { kNone, kDeciding, kNotify, kPoll };

    static constexpr int kPollMs = 2000;
    // Changes are told at most once in this time; the rest wait.
    static constexpr int kGapMs = 200;
    // How long a new watch is waited for, so that it is in place before the
    // directory is read.
    static constexpr int kSetUpMs = 50;

    // Seams for tests, read when a watch starts: a directory for which
    // `countsAsNetwork` says true is polled, every `pollMs`.
    static bool (*countsAsNetwork)(const char* path);
    static int pollMs;

    DirWatch() = default;
    ~DirWatch();
    DirWatch(const DirWatch&) = delete;
    DirWatch& operator=(const DirWatch&) = delete;

    // Watches `path` from now on (nothing when empty) and returns what
    // happened to it since the last call for the same path: kGone when a
    // watched directory was removed, moved away or unmounted. A new path
    // answers kQuiet, once its watch is in place or kSetUpMs have passed;
    // a change made while a late watch was set up is told when it is. For
    // a file the directory holding it is watched, so that a file replaced
    // by a rename is followed too; a file never answers kGone.
    Change changed(const Westring& path, Kind kind = kDirectory);
    // Drops the changes told so far: a read is about to see them.
    void discardPending();
    // How the current path is watched.
    Method method() const;
    // The path watched (empty: none).
    const Westring& path() const { return m_path; }

private:
    struct Shared;
    static void run(std::shared_ptr<Shared> shared);
    static bool followNotify(Shared& shared);
    static void followPoll(Shared& shared);
    void stop();

    std::shared_ptr<Shared> m_shared;
    Westring m_path;
    Kind m_kind = kDirectory;
    std::chrono::steady_clock::time_point m_lastTold;
};
