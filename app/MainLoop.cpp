#include "app/MainLoop.h"

#include "app/AltCharacters.h"
#include "app/LabelRow.h"
#include "app/MenuCodes.h"
#include "app/MouseCommands.h"
#include "app/WindowTitle.h"
#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/Win.h"
#include "dialogs/ShortenPath.h"
#include "panels/PanelCommands.h"
#include "panels/PanelFollower.h"
#include "panels/PanelReader.h"
#include "panels/PanelWindow.h"
#include "panels/QuickSearch.h"
#include "panels/TPanel.h"
#include "processes/CommandExecutor.h"
#include "shell/History.h"
#include "shell/Settings.h"

#include <utility>

MainLoop::MainLoop(CConsole& console, TPanel* panels, int activeSide)
    : m_console(console), m_panels(panels), m_active(activeSide) {
    m_console.setClockRefresh([this] { m_clock.refresh(); });
}

MainLoop::~MainLoop() {
    m_console.setClockRefresh(nullptr);
}

void MainLoop::run() {
    while (!m_quit)
        iterate();
}

void MainLoop::runQueued() {
    while (!m_quit && (m_pending || m_console.keyAvailable()))
        iterate();
    if (!m_quit) refreshScreen();
}

void MainLoop::iterate() {
    refreshScreen();
    uint32_t code = readCode();
    dispatch(code);
}

void MainLoop::refreshScreen() {
    updatePanels();
    settleActivePanel();
    drawPanels();
    drawLabelsAndTitle();
    m_redraw = kRedrawNothing;
    drawCommandLine();
}

TPanel& MainLoop::panel(int side) {
    return m_panels[side];
}
TPanel& MainLoop::activePanel() {
    return m_panels[m_active];
}
TPanel& MainLoop::otherPanel() {
    return m_panels[1 - m_active];
}

bool MainLoop::panelsOff() const {
    return !m_panels[0].visible && !m_panels[1].visible;
}

void MainLoop::setActiveSide(int side) {
    if (side == m_active) return;
    m_panels[m_active].quickSearch = Westring();
    m_active = side;
    m_panels[0].redraw = m_panels[1].redraw = true;
    setRedraw(kRedrawPanels);
}

void MainLoop::updatePanels() {
    // Only here and in the wait for a key, the loop's own steps: never
    // while a dialog, a menu or a file operation runs its own loop. First,
    // so that what it marks is read below and a panel that moved starts
    // watching its new directory before the read.
    followChanges();
    for (int side = 0; side < 2; ++side) {
        TPanel& panel = m_panels[side];
        if (!panel.visible) continue;
        if (!panel.window) {
            PanelWindow::open(panel);
            setRedraw(kRedrawAll);
        }
        if (!panel.reread) continue;
        // The read sees the changes told so far (a tree reads only itself).
        if (panel.style != Settings::kStyleTree) m_watches[side].discardPending();
        PanelReader::read(panel);
    }
    if (settings().Clock && !m_clock.shown()) m_clock.show(m_console);
}

void MainLoop::settleActivePanel() {
    if (!m_panels[m_active].visible && m_panels[1 - m_active].visible) setActiveSide(1 - m_active);
}

void MainLoop::drawPanels() {
    bool drew = false;
    for (int side = 0; side < 2; ++side) {
        TPanel& panel = m_panels[side];
        if (!panel.visible || !panel.window) continue;
        if (!panel.redraw && m_redraw < kRedrawPanels) continue;
        PanelWindow::draw(panel, side == m_active);
        drew = true;
    }
    if (drew) {
        // The panels paint their top frame where the clock sits, and set
        // the window title to the bare path.
        m_clock.redraw();
        m_labelModifiers = 0xFFFFFFFF;
    }
}

void MainLoop::drawLabelsAndTitle() {
    uint32_t modifiers = currentModifierState & modPointerMask;
    if (modifiers == m_labelModifiers && m_redraw < kRedrawAll) return;
    LabelRow::draw(m_console, modifiers);
    m_labelModifiers = modifiers;
    if (panelsOff()) {
        WindowTitle::setProgram(m_console);
        return;
    }
    Westring title = activePanel().path;
    shortenPath(title, 50);
    WindowTitle::setText(m_console, title);
}

Westring MainLoop::prompt() const {
    return CommandExecutor::prompt(m_panels[m_active], m_console.columns());
}

void MainLoop::drawCommandLine() {
    int columns = m_console.columns();
    int y = m_console.rows() - 2;
    Westring text = prompt();
    int promptLength = text.length();
    int visible = columns - promptLength;
    int scroll = m_commandLine.scrollFor(visible);
    text += m_commandLine.text().substr(scroll, visible);
    while (text.length() < columns)
        text += L' ';
    text.truncate(columns);
    m_console.writeText(0, y, text, colours[ccCommandLine]);
    m_console.setCursor(promptLength + m_commandLine.cursor() - scroll, y);
}

uint32_t MainLoop::readCode() {
    if (m_pending) {
        uint32_t code = m_pending;
        m_pending = 0;
        return code;
    }
    m_console.setCursorSize(CConsole::kNormalCursor);
    // While the panels follow the file system, the wait for a key is cut
    // into short steps that look for changes made elsewhere; one ends the
    // wait, so that the loop reads and shows it without a key.
    uint32_t code;
    for (;;) {
        const int step = settings().AutoRefresh ? kFollowMs : -1;
        code = getKey(&m_mouse, step);
        if (code != kbNone || step < 0 || followChanges()) break;
    }
    m_console.setCursorSize(0);
    return code;
}

bool MainLoop::followChanges() {
    bool any = false;
    for (int side = 0; side < 2; ++side) {
        TPanel& panel = m_panels[side];
        const Westring target = watchedPath(panel);
        // A list read while nothing watched it (the panel hidden, or
        // AutoRefresh off) may be out of date by now.
        if (!target.empty() && !target.sameAs(m_watches[side].path()) && !panel.reread &&
            panel.style != Settings::kStyleTree)
            PanelFollower::follow(panel, DirWatch::kChanged);
        DirWatch::Kind kind = panel.inArchive() ? DirWatch::kFile : DirWatch::kDirectory;
        DirWatch::Change change = m_watches[side].changed(target, kind);
        if (change == DirWatch::kQuiet) continue;
        PanelFollower::follow(panel, change);
        any = true;
    }
    return any;
}

// A visible file panel watches its directory; inside an archive, the
// archive's file. Nothing is watched with AutoRefresh off.
Westring MainLoop::watchedPath(const TPanel& panel) {
    if (!settings().AutoRefresh || !panel.visible || panel.kind != kPanelFiles) return Westring();
    return panel.inArchive() ? panel.archive->rootPath() : panel.path;
}

void MainLoop::dispatch(uint32_t code) {
    if (code == kbNone) return;
    if (code == kbModifierChange) return; // the label row follows on the next draw
    Westring before[2] = {m_panels[0].path, m_panels[1].path};
    const bool treeBefore = activePanel().style == Settings::kStyleTree;
    PanelFollower::keyPressed(m_panels);
    if (code == kbPointer) {
        MouseCommands::handle(*this, m_mouse);
    } else if (!continueQuickSearch(code) && preprocess(code) && !insertCharacter(code)) {
        if (!m_keys.dispatch(*this, code) && isAltSearchKey(code)) dispatchAltCharacter(code);
    }
    // Moving the cursor of a tree panel browses: the panels pass through
    // directories without leaving them in the history.
    if (!treeBefore || activePanel().style != Settings::kStyleTree) rememberDirectories(before);
    setRedraw(kRedrawPanels);
}

// Menu keys are replaced by the menu's choice; false when nothing is left
// to dispatch.
bool MainLoop::preprocess(uint32_t& code) {
    if (code != kbF9 && code != kbCtrl('n') && code != kbShiftF10) return true;
    int start = m_active == 0 ? MenuModel::kLeft : MenuModel::kRight;
    code = runMenu(start, code == kbShiftF10);
    return code != 0;
}

uint32_t MainLoop::runMenu(int menu, bool reopen, bool pulled) {
    updateMenuMarks();
    return m_menu.run(m_console, menu, reopen, pulled);
}

void MainLoop::updateMenuMarks() {
    MenuModel& model = MenuModel::instance();
    model.clearMarks();
    static const uint32_t styleCodes[2][5] = {
        {MenuCode::kBriefLeft, MenuCode::kFullLeft, MenuCode::kWideLeft, MenuCode::kBriefWideLeft,
         MenuCode::kUnixLeft},
        {MenuCode::kBriefRight, MenuCode::kFullRight, MenuCode::kWideRight,
         MenuCode::kBriefWideRight, MenuCode::kUnixRight}};
    for (int side = 0; side < 2; ++side) {
        const TPanel& panel = m_panels[side];
        int menu = side == 0 ? MenuModel::kLeft : MenuModel::kRight;
        bool info = panel.kind != kPanelFiles;
        if (!info && panel.style >= 0 && panel.style < 5)
            model.mark(menu, styleCodes[side][panel.style], true);
        model.mark(menu, side == 0 ? MenuCode::kInfoLeft : MenuCode::kInfoRight, info);
        model.mark(menu, side == 0 ? MenuCode::kTreeLeft : MenuCode::kTreeRight,
                   !info && panel.style == Settings::kStyleTree);
        uint32_t sortBase = side == 0 ? MenuCode::kSortLeft : MenuCode::kSortRight;
        model.mark(menu, sortBase + panel.sortOrder % 5, true);
        model.mark(menu, side == 0 ? MenuCode::kReverseLeft : MenuCode::kReverseRight,
                   panel.sortOrder >= 5);
    }
    const Settings& s = settings();
    const std::pair<uint32_t, bool> options[] = {
        {MenuCode::kHiddenFiles, s.Hidden},      {MenuCode::kPathPrompt, s.PathPrompt},
        {MenuCode::kFullScreen, s.FullScreen},   {MenuCode::kClock, s.Clock},
        {MenuCode::kTagDirectories, s.TagDirs},  {MenuCode::kThousandSeparator, s.ThousandSep},
        {MenuCode::kRetainCount, s.RetainCount},
    };
    for (const auto& option : options)
        model.mark(MenuModel::kOptions, option.first, option.second);
}

bool MainLoop::continueQuickSearch(uint32_t code) {
    TPanel& panel = activePanel();
    if (panel.quickSearch.empty()) return false;
    if (code == kbAltRight) {
        // Alt-Right extends the search text instead of moving the line's cursor.
        QuickSearch::complete(panel);
        panel.redraw = true;
        return true;
    }
    // Alt held for the next letter as well extends the search there.
    if (!settings().StickyAlt || isAltSearchKey(code)) return false;
    if (!PanelCommands::quickSearchKey(panel, code)) return false;
    panel.redraw = true;
    return true;
}

// An Alt key with a character and no command of its own searches.
bool MainLoop::isAltSearchKey(uint32_t code) const {
    return (code & kbExtendedFlag) && code < kbGreyFlag && AltCharacters::characterOf(code) &&
           !m_keys.find(code);
}

bool MainLoop::insertCharacter(uint32_t code) {
    if (!isCharacterCode(code)) return false;
    m_commandLine.insert(static_cast<wchar_t>(code));
    return true;
}

void MainLoop::dispatchAltCharacter(uint32_t code) {
    wchar_t c = AltCharacters::characterOf(code);
    if (!c) return;
    TPanel& panel = activePanel();
    if (!panel.visible || panel.kind != kPanelFiles) return;
    PanelCommands::quickSearchCharacter(panel, c);
    panel.redraw = true;
}

// The directory history keeps every directory a panel has left.
void MainLoop::rememberDirectories(const Westring (&before)[2]) {
    for (int side = 0; side < 2; ++side)
        if (!before[side].empty() && !before[side].sameAs(m_panels[side].path))
            History::current().addDirectory(before[side]);
}

void MainLoop::rebuildPanelWindows() {
    m_clock.hide();
    for (int side = 0; side < 2; ++side)
        PanelWindow::close(m_panels[side]);
    for (int side = 0; side < 2; ++side)
        if (m_panels[side].visible) PanelWindow::open(m_panels[side]);
    setRedraw(kRedrawAll);
}

void MainLoop::setPanelVisible(int side, bool visible) {
    PanelWindow::setVisible(m_panels[side], visible);
    m_panels[side].redraw = true;
    if (visible && !m_panels[m_active].visible) m_active = side;
    setRedraw(kRedrawAll);
}
