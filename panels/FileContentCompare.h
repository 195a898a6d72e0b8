#pragma once

#include "foundation/Westring.h"

#include <cstdint>
#include <memory>

class Dialog;

// Compares two files byte for byte in chunks of 256 KiB, with the
// "Comparing" window (the directory and a bar over the first file's size)
// and Esc or Break at any time. One object serves a whole directory compare:
// the window and the buffers are made once, on the first file. The files
// are read apart from the application thread, so a file system that stops
// answering holds up only the reading thread, which is then left to end
// alone. Application thread.
class FileContentCompare {
public:
    enum Result : int { kEqual = 0, kDifferent = 1, kCancelled = 2 };
    static constexpr size_t kChunk = 262144;

    FileContentCompare();
    ~FileContentCompare();
    FileContentCompare(const FileContentCompare&) = delete;
    FileContentCompare& operator=(const FileContentCompare&) = delete;

    // `directory` is what the window shows; `size` is the first file's.
    // An error opening or reading either file is shown with the file's name
    // and counts as cancelled.
    Result compare(const Westring& directory, const Westring& first, const Westring& second,
                   uint64_t size);

private:
    struct Buffers;
    struct Job;

    void showWindow(const Westring& directory);
    void showProgress(uint64_t done, uint64_t size);
    static int readChunk(int fd, char* buffer, size_t& length);
    static int compareFiles(Job& job, Buffers& buffers);
    static void showError(int error, const Westring& path);

    std::shared_ptr<Buffers> m_buffers; // shared with the reading thread
    std::unique_ptr<Dialog> m_window;
    float m_fraction = 0;
    int m_filled = -1;
};
