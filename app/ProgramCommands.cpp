/*
 * Binds the program-level keys and Options menu codes to handlers. Each handler flips a Settings
 * field or runs a dialog, then asks the main loop to redraw the screen or rebuild the panel
 * windows. Both screen-size keys share one path: work out the target size, hide the clock, drop
 * both panel windows, resize the console, set the panel geometry from the console's resulting
 * size, and rebuild the windows.
 */
#include "app/ProgramCommands.h"

#include "app/ConfirmationsDialog.h"
#include "app/KeyTable.h"
#include "app/MainLoop.h"
#include "app/MenuCodes.h"
#include "app/QuitDialog.h"
#include "app/Setup.h"
#include "console/CConsole.h"
#include "console/CUserScreen.h"
#include "console/Win.h"
#include "panels/PanelCommands.h"
#include "panels/PanelGeometry.h"
#include "panels/PanelWindow.h"
#include "panels/TPanel.h"
#include "shell/ConfigDialog.h"
#include "shell/Help.h"
#include "shell/Settings.h"

void ProgramCommands::install(KeyTable& keys) {
    keys.add(kbF1, help);
    keys.add(kbF10, quit);
    keys.add(kbShiftF9, saveSetup);
    keys.add(MenuCode::kSaveSetup, saveSetup);
    for (uint32_t code : {MenuCode::kPathPrompt, MenuCode::kTagDirectories,
                          MenuCode::kThousandSeparator, MenuCode::kRetainCount})
        keys.add(code, optionSwitch);
    keys.add(MenuCode::kFullScreen, fullScreen);
    keys.add(MenuCode::kClock, clockSwitch);
    keys.add(MenuCode::kConfiguration, configuration);
    keys.add(MenuCode::kColours, colourSetup);
    keys.add(MenuCode::kConfirmations, confirmations);
    keys.add(kbCtrl('b'), scrollBack);
    keys.add(kbAltF9, screenSize);
    keys.add(kbAltShiftFn(9), screenSize);
}

void ProgramCommands::help(MainLoop& loop, uint32_t) {
    Help::showHelp(1);
    loop.setRedraw(MainLoop::kRedrawAll);
}

void ProgramCommands::quit(MainLoop& loop, uint32_t) {
    // Asks for confirmation only when the quit confirmation is switched on.
    if (!ConfirmationsDialog::asks(ConfirmationsDialog::kQuit) || QuitDialog::confirm())
        loop.requestQuit();
}

void ProgramCommands::saveSetup(MainLoop& loop, uint32_t) {
    Setup::save(&loop.panel(0), loop.console().rows());
}

void ProgramCommands::optionSwitch(MainLoop& loop, uint32_t code) {
    Settings& s = settings();
    switch (code) {
    case MenuCode::kPathPrompt:
        s.PathPrompt = !s.PathPrompt;
        break;
    case MenuCode::kTagDirectories:
        s.TagDirs = !s.TagDirs;
        break;
    case MenuCode::kThousandSeparator:
        s.ThousandSep = !s.ThousandSep;
        // Both panels are marked for redrawing so the sizes they show pick up the separator
        // setting.
        loop.panel(0).redraw = loop.panel(1).redraw = true;
        break;
    case MenuCode::kRetainCount:
        s.RetainCount = !s.RetainCount;
        for (int side = 0; side < 2; ++side)
            if (loop.panel(side).kind == kPanelFiles) PanelCommands::reread(loop.panel(side));
        break;
    default:
        break;
    }
    loop.setRedraw(MainLoop::kRedrawAll);
}

void ProgramCommands::fullScreen(MainLoop& loop, uint32_t) {
    settings().FullScreen = !settings().FullScreen;
    CConsole& console = loop.console();
    // The panel geometry is recomputed with the new FullScreen value before the windows are
    // rebuilt.
    PanelGeometry::set(console.columns(), console.rows(), settings().FullScreen);
    loop.rebuildPanelWindows();
}

void ProgramCommands::clockSwitch(MainLoop& loop, uint32_t) {
    settings().Clock = !settings().Clock;
    if (settings().Clock)
        loop.clock().show(loop.console());
    else
        loop.clock().hide();
    loop.panel(1).redraw = true;
    loop.setRedraw(MainLoop::kRedrawAll);
}

void ProgramCommands::configuration(MainLoop& loop, uint32_t) {
    int codePage = settings().CodePage;
    // Only when the dialog returns 13 is the console's code page applied, using 850 when the
    // setting is 0. Both panels are reread only if the code page actually changed.
    if (configurationDialog() == 13) {
        CConsole& console = loop.console();
        console.setCodePage(settings().CodePage ? settings().CodePage : 850);
        if (settings().CodePage != codePage)
            for (int side = 0; side < 2; ++side)
                loop.panel(side).reread = true;
    }
    loop.panel(0).redraw = loop.panel(1).redraw = true;
    loop.setRedraw(MainLoop::kRedrawAll);
}

void ProgramCommands::colourSetup(MainLoop& loop, uint32_t) {
    coloursDialog();
    loop.rebuildPanelWindows();
}

void ProgramCommands::confirmations(MainLoop& loop, uint32_t) {
    ConfirmationsDialog::run();
    loop.setRedraw(MainLoop::kRedrawAll);
}

// The scroll-back viewer shows the user screen, so the panels and the clock
// make way while it is open.
void ProgramCommands::scrollBack(MainLoop& loop, uint32_t) {
    // With ConsoleScrollback off the key does nothing. Otherwise the clock and panel windows are
    // closed before the viewer opens, and rebuilt once it returns.
    if (!settings().ConsoleScrollback) return;
    loop.clock().hide();
    for (int side = 0; side < 2; ++side)
        PanelWindow::close(loop.panel(side));
    CUserScreen::showScrollBack(loop.console(), true);
    loop.rebuildPanelWindows();
}

int ProgramCommands::toggledLines(int rows, int linesSetting) {
    if (rows == 25) return linesSetting > 25 && linesSetting <= 50 ? linesSetting : 50;
    if (rows == 50) return linesSetting > 50 ? linesSetting : 25;
    return rows < 50 ? 50 : 25;
}

int ProgramCommands::toggledColumns(int columns) {
    // 80 columns become 132, and every other width becomes 80.
    return columns == 80 ? 132 : 80;
}

void ProgramCommands::screenSize(MainLoop& loop, uint32_t code) {
    CConsole& console = loop.console();
    if (code == kbAltF9)
        applyScreenSize(loop, console.columns(), toggledLines(console.rows(), settings().Lines));
    else
        applyScreenSize(loop, toggledColumns(console.columns()), console.rows());
}

void ProgramCommands::applyScreenSize(MainLoop& loop, int columns, int rows) {
    CConsole& console = loop.console();
    loop.clock().hide();
    // The panel windows are dropped before the console resizes and rebuilt only after the geometry
    // matches the new size.
    for (int side = 0; side < 2; ++side)
        loop.panel(side).window.reset();
    console.resize(columns, rows);
    PanelGeometry::set(console.columns(), console.rows(), settings().FullScreen);
    loop.rebuildPanelWindows();
}
