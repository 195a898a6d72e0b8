/*
 * Copies both panels' live state into `Settings`, then writes the configuration file after making
 * sure its parent directory exists. Failures are shown in a message box and returned as the error
 * value.
 */
#include "app/Setup.h"

#include "console/Win.h"
#include "dialogs/MessageBox.h"
#include "panels/TPanel.h"
#include "shell/ConfigFile.h"
#include "shell/ProgramFiles.h"
#include "shell/Settings.h"

#include <cstring>

void Setup::storePanels(const TPanel* panels) {
    Settings& s = settings();
    for (int side = 0; side < 2; ++side) {
        const TPanel& panel = panels[side];
        (side == 0 ? s.LeftSort : s.RightSort) = panel.sortOrder;
        // A style outside the Brief-to-Unix range, such as tree, leaves the stored style as it
        // was.
        if (panel.style >= Settings::kStyleBrief && panel.style <= Settings::kStyleUnix)
            (side == 0 ? s.LeftStyle : s.RightStyle) = panel.style;
        (side == 0 ? s.LeftType : s.RightType) =
            panel.kind == kPanelInfo ? Settings::kTypeInfo : Settings::kTypeFiles;
        (side == 0 ? s.LeftFilter : s.RightFilter) = panel.filter;
        // A panel shown only for the directory information was off.
        (side == 0 ? s.LeftShowing : s.RightShowing) = panel.visible && !panel.shownForInfo;
    }
}

int Setup::save(const TPanel* panels, int screenLines) {
    storePanels(panels);
    const ProgramFiles& files = ProgramFiles::current();
    Westring path = files.path(ProgramFiles::kConfig);
    int error = ProgramFiles::ensureParentDirectory(path);
    // When the directory cannot be made, the `strerror` text is shown with the path, and the errno
    // is returned without writing.
    if (error) {
        messageBox(Westring::fromUtf8(std::strerror(error)), path);
        return error;
    }
    ConfigFile file;
    // Write errors reach the user through message boxes, and `save`'s result is passed straight
    // back.
    file.setErrorReporter(
        [](const Westring& message, const Westring& detail) { messageBox(message, detail); });
    return file.save(path, screenLines);
}
