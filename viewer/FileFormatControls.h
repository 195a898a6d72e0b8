#pragma once

#include "viewer/FileFormat.h"

#include <cstdint>

class Dialog;

// The file format controls shared by the encoding selection and the editor's
// Save As dialog: the File Format radio buttons (Code Page, UTF-8, UTF-16,
// UTF-32), the code page number, and the Byte Order Mark and Big-Endian check
// boxes, with hot keys c 8 6 3 p b e.
//
// Choosing UTF-16 or UTF-32 ticks Byte Order Mark (those files are rarely
// read right without one); coming back to the format the dialog opened with
// restores the tick it had then. The owning dialog calls update() from its
// focusChanged(), since the radio buttons select as the focus moves.
class FileFormatControls {
public:
    static constexpr int kWidth = 56;
    static constexpr int kHeight = 4;

    explicit FileFormatControls(const FileFormat& format);

    // Adds the controls with their top-left corner at (x, y) of the inside:
    // the radio buttons as one group, the rest as another. Returns the index
    // of the first radio button.
    int add(Dialog& dialog, int x, int y);
    void update();
    // The format the controls show now.
    FileFormat format() const;

private:
    enum Kind { kCodePage, kUtf8, kUtf16, kUtf32 };
    static Kind kindOf(EncodingMode mode);

    Dialog* m_dialog = nullptr;
    int m_kind;
    int m_codePage;
    uint8_t m_byteOrderMark;
    uint8_t m_bigEndian;
    int m_openedKind;
    uint8_t m_openedByteOrderMark;
    int m_lastKind;
    int m_byteOrderMarkIndex = -1;
};
