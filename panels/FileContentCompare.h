#pragma once

#include "foundation/Westring.h"

#include <cstdint>
#include <memory>
#include <vector>

class Dialog;

// Compares pairs of files byte for byte in chunks of 256 KiB, with the
// "Comparing" window (the directory and a bar over each first file's size)
// and Esc or Break at any time. The files are read on a thread of their own,
// one pair after another, so that a file system which stops answering holds
// up only that thread, which is then left to end alone. Application thread.
class FileContentCompare {
public:
    static constexpr size_t kChunk = 262144;

    struct Pair {
        Westring first;
        Westring second;
        uint64_t size; // the first file's
    };

    FileContentCompare();
    ~FileContentCompare();
    FileContentCompare(const FileContentCompare&) = delete;
    FileContentCompare& operator=(const FileContentCompare&) = delete;

    // Compares every pair; `different` gets one flag per pair. False when
    // Esc or Break cancelled, or an error opening or reading a file (shown
    // with the file's name) ended the comparison. `directory` is what the
    // window shows.
    bool compareAll(const Westring& directory, const std::vector<Pair>& pairs,
                    std::vector<bool>& different);

private:
    struct Buffers;
    struct Job;

    void showWindow(const Westring& directory);
    void showProgress(uint64_t done, uint64_t size);
    static int readChunk(int fd, char* buffer, size_t& length);
    static int compareFiles(const Pair& pair, Job& job, Buffers& buffers);
    static int compareEach(Job& job);
    static void showError(int error, const Westring& path);

    std::unique_ptr<Dialog> m_window;
    float m_fraction = 0;
    int m_filled = -1;
};
