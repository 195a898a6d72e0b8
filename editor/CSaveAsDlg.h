#pragma once

#include "dialogs/Dialog.h"
#include "foundation/Westring.h"
#include "viewer/FileFormat.h"
#include "viewer/FileFormatControls.h"

namespace VNEditor {

// "Save As": the new file name and the file format to save in. run()
// returns 13 for OK; the name is edited in place and format() holds the
// chosen format.
class CSaveAsDlg : public Dialog {
public:
    static constexpr int kWidth = 60;

    CSaveAsDlg(Westring& name, const FileFormat& format);

    FileFormat format() const { return m_controls.format(); }
    void focusChanged() override { m_controls.update(); }

private:
    FileFormatControls m_controls;
};

} // namespace VNEditor
