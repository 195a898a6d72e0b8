/*
 * Binds Ctrl-K to a directory compare and four detail commands to the active file list. At install
 * time it also sets the directory reader's information-redraw hook and the information panel's
 * program title.
 */
#include "app/FileDetailCommands.h"

#include "app/KeyTable.h"
#include "app/MainLoop.h"
#include "app/MenuCodes.h"
#include "app/WindowTitle.h"
#include "console/KeyCodes.h"
#include "fileops/AttributeCommand.h"
#include "fileops/CaseCommand.h"
#include "fileops/DateCommand.h"
#include "fileops/FileInformation.h"
#include "panels/CompareCommand.h"
#include "panels/InfoPanelPainter.h"
#include "panels/PanelReader.h"
#include "panels/TPanel.h"

namespace {

// Installed as PanelReader::refreshInfo; it only marks the panel so that the next paint redraws
// it.
void redrawInfo(TPanel& panel) {
    panel.redraw = true;
}

struct Binding {
    uint32_t code;
    void (*command)(TPanel& panel);
};

// Shared by install and fileCommand. The date entry is reached through its menu code rather than a
// key.
const Binding kFileBindings[] = {
    {kbCtrl('a'), AttributeCommand::run},
    {kbCtrl('c'), CaseCommand::run},
    {kbCtrlI, FileInformation::show},
    {MenuCode::kFileDateTime, DateCommand::run},
};

} // namespace

void FileDetailCommands::install(KeyTable& keys) {
    keys.add(kbCtrl('k'), compare);
    for (const Binding& b : kFileBindings)
        keys.add(b.code, fileCommand);
    PanelReader::refreshInfo = redrawInfo;
    // The title is set once, at install.
    InfoPanelPainter::programTitle = WindowTitle::programTitle();
}

void FileDetailCommands::compare(MainLoop& loop, uint32_t) {
    // Compare is not limited by panel kind or visibility the way the detail commands are.
    CompareCommand::compareDirectories(loop.activePanel(), loop.otherPanel());
    loop.setRedraw(MainLoop::kRedrawAll);
}

// File lists outside archives only; anywhere else the key does nothing.
void FileDetailCommands::fileCommand(MainLoop& loop, uint32_t code) {
    TPanel& active = loop.activePanel();
    if (!active.visible || active.kind != kPanelFiles || active.inArchive()) return;
    for (const Binding& b : kFileBindings)
        if (b.code == code) b.command(active);
    // Everything is redrawn after any detail command, since attributes and names may change in
    // both panels.
    loop.setRedraw(MainLoop::kRedrawAll);
}
