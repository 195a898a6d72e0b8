#pragma once

// How the characters of a text file are encoded. The numbers are stored in
// the per-file status records and shown in the editor's format dialog, so
// they must not change.
enum EncodingMode : int {
    EncodingUtf32LE = 0,
    EncodingUtf32BE = 1,
    EncodingUtf16LE = 2,
    EncodingUtf16BE = 3,
    EncodingUtf8 = 4,
    EncodingCodePage = 5,
    // Not yet known: detect it when the file is opened.
    EncodingUndetermined = 6,
};
