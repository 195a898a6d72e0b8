#pragma once

#include "foundation/EncodingMode.h"
#include "foundation/FileTime.h"
#include "foundation/TextFileReader.h"

namespace VNEditor {

// How the edited file is stored on disk, and what the editor knows of it.
struct FileState {
    EncodingMode encoding = EncodingUtf8;
    int codePage = 0;
    bool byteOrderMark = false;
    // New files get LF; a loaded file keeps the style its reader decided
    // (undecided is written as CR LF).
    TextFileReader::LineEndStyle lineEnd = TextFileReader::LineEndLf;
    // Created by this editor and never loaded.
    bool created = false;
    bool readOnly = false;
    bool timeKnown = false;
    FileTime modificationTime;
};

} // namespace VNEditor
