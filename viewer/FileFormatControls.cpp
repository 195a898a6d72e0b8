/*
 * Holds the format controls' values as plain fields, which the dialog's radio buttons, field and
 * check boxes edit in place through the pointers given in add. The constructor splits a FileFormat
 * into kind, code page, mark and byte order, and format() joins them back; update() reacts to kind
 * changes in between.
 */
#include "viewer/FileFormatControls.h"

#include "console/ColourClasses.h"
#include "dialogs/Dialog.h"
#include "foundation/TextFileReader.h"

#include <string>

FileFormatControls::Kind FileFormatControls::kindOf(EncodingMode mode) {
    switch (mode) {
    case EncodingUtf32LE:
    case EncodingUtf32BE:
        return kUtf32;
    case EncodingUtf16LE:
    case EncodingUtf16BE:
        return kUtf16;
    case EncodingCodePage:
        return kCodePage;
    default:
        // Any other mode shows as UTF-8.
        return kUtf8;
    }
}

FileFormatControls::FileFormatControls(const FileFormat& format)
    : m_kind(kindOf(format.mode)),
      m_codePage(format.codePage != 0 ? format.codePage : TextFileReader::defaultCodePage()),
      m_byteOrderMark(format.byteOrderMark ? 1 : 0),
      m_bigEndian(format.mode == EncodingUtf32BE || format.mode == EncodingUtf16BE ? 1 : 0),
      m_openedKind(m_kind), m_openedByteOrderMark(m_byteOrderMark), m_lastKind(m_kind) {}

int FileFormatControls::add(Dialog& dialog, int x, int y) {
    m_dialog = &dialog;
    dialog.writeText(x, y, Westring(L"File Format:"), dialog.colour(0));
    const int first = dialog.addRadioButton(x, y + 1, 1, &m_kind, kCodePage, "Code Page");
    dialog.addRadioButton(x + 16, y + 1, 0, &m_kind, kUtf8, "UTF-8");
    dialog.addRadioButton(x + 28, y + 1, 0, &m_kind, kUtf16, "UTF-16");
    dialog.addRadioButton(x + 41, y + 1, 0, &m_kind, kUtf32, "UTF-32");
    dialog.writeWithHotKeys(x, y + 3, "Code Page:", "p", dialog.colour(0));
    dialog.addIntegerField(x + 11, y + 3, 1, &m_codePage, 5, false, 13);
    m_byteOrderMarkIndex =
        dialog.addCheckBox(x + 19, y + 3, 0, &m_byteOrderMark, "Byte Order Mark", true);
    dialog.addCheckBox(x + 41, y + 3, 0, &m_bigEndian, "Big-Endian", true);
    // Hot keys go by element index: keep those of the controls before ours.
    std::string keys;
    // Keys follow element order: c, 8, 6 and 3 for the radio buttons, p for the code page field, b
    // and e for the check boxes.
    for (int i = 0; i < first; ++i)
        keys += static_cast<char>(dialog.hotKey(i));
    keys += "c863pbe";
    dialog.setHotKeys(keys.data(), static_cast<int>(keys.size()));
    for (int i = first; i < dialog.count(); ++i)
        dialog.draw(i);
    return first;
}

void FileFormatControls::update() {
    if (m_kind == m_lastKind) return;
    m_lastKind = m_kind;
    // The order of these two steps matters: returning to the opened kind overrides the forced
    // tick, e.g. opened as UTF-16 without a mark, then UTF-8 and back, leaves no tick.
    if (m_kind == kUtf16 || m_kind == kUtf32) m_byteOrderMark = 1;
    if (m_kind == m_openedKind) m_byteOrderMark = m_openedByteOrderMark;
    if (m_dialog && m_byteOrderMarkIndex >= 0) m_dialog->draw(m_byteOrderMarkIndex);
}

FileFormat FileFormatControls::format() const {
    FileFormat format;
    // The code page is kept whatever the kind, and big-endian only picks the byte order of UTF-16
    // and UTF-32.
    format.codePage = m_codePage;
    format.byteOrderMark = m_byteOrderMark != 0;
    switch (m_kind) {
    case kCodePage:
        format.mode = EncodingCodePage;
        break;
    case kUtf8:
        format.mode = EncodingUtf8;
        break;
    case kUtf16:
        format.mode = m_bigEndian ? EncodingUtf16BE : EncodingUtf16LE;
        break;
    default:
        format.mode = m_bigEndian ? EncodingUtf32BE : EncodingUtf32LE;
        break;
    }
    return format;
}
