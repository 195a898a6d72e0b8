/*
 * Builds the encoding dialog: the title centred on the frame, the shared format controls one row
 * down, then OK and Cancel below.
 */
#include "viewer/CFormatSelectDlg.h"

#include "console/ColourClasses.h"

CFormatSelectDlg::CFormatSelectDlg(const Westring& title, const FileFormat& format)
    : Dialog(-1, -2, kWidth, FileFormatControls::kHeight + 5, colours[ccMessages]),
      m_controls(format) {
    writeCentred(-1, Westring(L" ") + title + Westring(L" "));
    m_controls.add(*this, 1, 0);
    addOkCancel(-1, FileFormatControls::kHeight + 1, 1);
}
