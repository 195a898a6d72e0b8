#pragma once

#include "foundation/Westring.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The help text, loaded whole from the binary help file and kept for the
// life of the process.
//
// The file is a sequence of topic records: a 16-bit little-endian topic
// number, a 16-bit little-endian record length (these 4 header bytes
// included) and the record's text lines, each ended by a zero byte, in code
// page 850. Topic 30000 marks the last record and is shown for any topic that
// is not in the file.
//
// The image comes from outside, so the walk trusts nothing in it: it stops at
// a record shorter than its own header (which would otherwise never advance)
// and never reads past the end of the image; a record cut short by the end of
// the file shows the lines that are there.
class HelpFile {
public:
    static constexpr unsigned kLastTopic = 30000;
    static constexpr int kCodePage = 850;

    // Reads the whole file; returns 0 or an errno value. On failure nothing
    // stays loaded.
    int load(const Westring& path);
    // Takes an image from memory (tests, or a caller that read it already).
    void loadImage(std::vector<uint8_t> image) {
        m_image = std::move(image);
        m_loaded = true;
    }
    void unload();
    bool loaded() const { return m_loaded; }

    // The lines of the requested topic or, when the walk meets topic 30000
    // first, of that record. Returns false when neither is found before the
    // end of the image (lines then stays empty).
    bool findTopic(unsigned topic, std::vector<Westring>& lines) const;

private:
    unsigned wordAt(size_t offset) const;
    void decodeLines(size_t begin, size_t end, std::vector<Westring>& lines) const;

    std::vector<uint8_t> m_image;
    bool m_loaded = false;
};
