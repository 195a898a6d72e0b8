#pragma once

// An advisory lock (flock) that running instances of the program take
// around a change to a file they share (the history, the configuration, a
// directory's descriptions).
//
// The lock is held on the directory that holds the file, not on the file:
// such files are replaced by writing a new one and renaming it over the old,
// so a lock on the old file would guard a name that another instance has
// already renamed away. The directory stays the same object. Whoever holds
// the lock opens the file afresh after taking it.
//
// Where the directory cannot be opened or locked (no read permission, a file
// system without locks) the change goes ahead unlocked, as it would without
// this class. Two locks taken by one thread on one directory wait for each
// other: never nest them.
class FileLock {
public:
    enum class Mode { kShared, kExclusive };
    // Waiting for another holder is given up after this long (EAGAIN).
    static constexpr int kWaitMs = 5000;

    // Locks the directory that holds `path` ("dir/name"; "name" is in ".").
    explicit FileLock(const char* path, Mode mode = Mode::kExclusive);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock(FileLock&& other) noexcept : m_fd(other.m_fd), m_error(other.m_error) {
        other.m_fd = -1;
    }

    // 0 when locked or when locking is not possible here; EAGAIN when
    // another holder kept the lock past kWaitMs.
    int error() const { return m_error; }
    bool locked() const { return m_fd >= 0; }
    // Lets go early.
    void release();

private:
    int m_fd = -1;
    int m_error = 0;
};
