#pragma once

#include "dialogs/Dialog.h"
#include "foundation/Westring.h"
#include "viewer/FileFormat.h"
#include "viewer/FileFormatControls.h"

// Chooses a file's encoding, code page and byte-order mark (the viewer's
// Alt-E, the editor's encoding change). run() returns 13 for OK, after which
// format() holds the choice.
class CFormatSelectDlg : public Dialog {
public:
    static constexpr int kWidth = 60;

    // The title is shown between spaces on the frame.
    CFormatSelectDlg(const Westring& title, const FileFormat& format);

    FileFormat format() const { return m_controls.format(); }
    void focusChanged() override { m_controls.update(); }

private:
    FileFormatControls m_controls;
};
