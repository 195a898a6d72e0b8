/*
 * Runs the Ctrl-K directory compare: it checks the panels can be compared, shows the dialog with
 * the stored options, saves the options chosen, runs the compare with Break armed, and reports
 * when nothing was tagged in either panel.
 */
#include "panels/CompareCommand.h"

#include "console/CConsole.h"
#include "dialogs/MessageBox.h"
#include "panels/CompareDialog.h"
#include "panels/DirectoryCompare.h"
#include "panels/FileContentCompare.h"
#include "panels/TPanel.h"

void CompareCommand::compareDirectories(TPanel& active, TPanel& other) {
    if (!DirectoryCompare::comparable(active, other)) return;
    CompareOptions options = CompareOptions::fromSettings();
    // Comparing contents is offered only when neither panel is inside an archive.
    const bool offerContents = !active.inArchive() && !other.inArchive();
    {
        CompareDialog dialog(options, offerContents);
        // Anything but 13 (OK) ends the command without storing the options.
        if (dialog.execute(options) != 13) return;
    }
    options.store();
    bool completed;
    {
        // Long compares can be stopped with Break as well as Esc.
        breakFlag = BreakArmed;
        FileContentCompare contents;
        completed = DirectoryCompare::run(active, other, options, contents);
        // Break is disarmed again as soon as the compare returns.
        breakFlag = BreakOff;
    }
    active.redraw = other.redraw = true;
    // A stopped compare has not found that nothing differs.
    if (completed && active.taggedCount == 0 && other.taggedCount == 0)
        messageBox(L"No files meet the specified conditions", nullptr, mbOk | mbMessage);
}
