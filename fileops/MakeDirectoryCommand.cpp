/*
 * Asks for a name in a small dialog and creates that directory under the panel's path. It then
 * records the directory in the tree set, rereads the panel and moves the cursor onto the new
 * entry. create() loops on mkdir so the user can retry after an error. run() does the tree and
 * panel work only after create() returns 0.
 */
#include "fileops/MakeDirectoryCommand.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "dialogs/Dialog.h"
#include "dialogs/FieldHistory.h"
#include "dialogs/MessageBox.h"
#include "fileops/CopyCommand.h"
#include "fileops/FileErrorBox.h"
#include "foundation/FileNameCodec.h"
#include "foundation/PathName.h"
#include "panels/CTreeSet.h"
#include "panels/PanelGeometry.h"
#include "panels/PanelReader.h"
#include "panels/TPanel.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace {

// Returns true only when the OK button's code 13 ends the dialog; Cancel's code 27 gives false.
bool askName(Westring& name) {
    const int height = 6;
    // The box sits a few rows above the vertical centre, clamped to row 0: on 25 rows, (25 - 6) /
    // 2 - 4 = 5.
    const int top = std::max(0, (CConsole::current()->rows() - height) / 2 - 4);
    Dialog dialog(-1, top, 76, top + height - 1, colours[ccMessages]);
    dialog.writeText(1, 0, Westring(L"Create the directory"));
    dialog.addStringField(1, 1, 1, &name, 72, 512, FieldHistory::kNone);
    dialog.addPushButton(28, 3, 1, 13, "_OK");
    dialog.addPushButton(36, 3, 0, 27, "Cancel");
    return dialog.run() == 13;
}

} // namespace

int MakeDirectoryCommand::create(const Westring& base, const Westring& name) {
    const Westring path = PathName::withTrailingSeparator(base) + name;
    const Estring bytes = fileNameToBytes(path);
    // mkdir is repeated only while the error box answers 'r'; any other answer returns that errno.
    for (;;) {
        if (mkdir(bytes.c_str(), 0777) == 0) return 0;
        const int error = errno;
        // An existing name is never retried. stat only chooses the message, directory or other
        // file, and EEXIST is returned.
        if (error == EEXIST) {
            struct stat status;
            const bool directory = stat(bytes.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
            messageBox(directory ? L"Directory already exists" : L"File already exists named",
                       path.c_str(), mbOk);
            return error;
        }
        const int answer = FileErrorBox::show(error, path, path);
        if (answer != 'r') return error;
    }
}

int MakeDirectoryCommand::run(TPanel& panel) {
    if (panel.inArchive() || panel.kind != kPanelFiles) return 27;
    Westring name;
    if (!askName(name)) return 27;
    // A name that is blank after trimming cancels just like the dialog's Cancel.
    name = name.trimmed();
    if (name.empty()) return 27;
    if (CopyCommand::caseFiltered(panel)) name.toLower();
    const int error = create(panel.path, name);
    if (error) return error;
    // The tree set gets the full path without a trailing separator and is saved at once, before
    // the panel is reread.
    CTreeSet::instance().directoryAdded(
        PathName::withoutTrailingSeparator(PathName::withTrailingSeparator(panel.path) + name));
    CTreeSet::instance().saveModified();
    PanelReader::read(panel);
    panel.redraw = true;
    // A name with slashes such as "a/b" puts the cursor on its first part "a", which is the entry
    // listed in the panel.
    const Westring shown = name.find(L'/') >= 0 ? name.left(name.find(L'/')) : name;
    const int index = panel.indexOf(shown.c_str());
    // The cursor stays where it was when the entry is not found after the reread.
    if (index >= 0) panel.placeCursor(index, PanelGeometry::pageSize(panel.style));
    return 0;
}
