#pragma once

#include "foundation/EncodingMode.h"

// How a text file's characters are stored: the encoding, the code page used
// when the encoding is EncodingCodePage (0 for the system's), and whether the
// file starts with a byte-order mark.
struct FileFormat {
    EncodingMode mode = EncodingUtf8;
    int codePage = 0;
    bool byteOrderMark = false;
};
