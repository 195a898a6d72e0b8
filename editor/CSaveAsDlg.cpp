/*
 * Builds the Save As dialog: a titled box with a hot-keyed file name field, the shared file format
 * controls below it, and OK/Cancel, sized from their heights.
 */
#include "editor/CSaveAsDlg.h"

#include "console/ColourClasses.h"

namespace VNEditor {

namespace {
constexpr int kNameRows = 3;
} // namespace

CSaveAsDlg::CSaveAsDlg(Westring& name, const FileFormat& format)
    : Dialog(-1, -2, kWidth, FileFormatControls::kHeight + kNameRows + 5, colours[ccMessages]),
      m_controls(format) {
    writeCentred(-1, Westring(L" Save As "));
    writeWithHotKeys(1, 0, "File name:", "n", colour(0));
    addStringField(1, 1, 1, &name, kWidth - 6, 4096, 13);
    setHotKeys("n", 1);
    m_controls.add(*this, 1, kNameRows);
    addOkCancel(-1, FileFormatControls::kHeight + kNameRows + 1, 1);
}

} // namespace VNEditor
