/*
 * Drives one viewing session. run waits for a key or pointer event and routes keys through
 * handleKey, which tries movement, search and Alt-key handlers in that order. It loops until a
 * handler returns false, then returns m_exitKey. Follow mode makes the wait time out every
 * kFollowIntervalMs so the view can chase a growing file, with m_followBox shown while follow mode
 * is on. Pointer presses on the text start autoScroll, whose ending event is parked in m_pending
 * and handled first on the next pass.
 */
#include "viewer/ViewerLoop.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/KeyCodes.h"
#include "console/Win.h"
#include "dialogs/MessageBox.h"
#include "shell/Help.h"
#include "shell/Settings.h"
#include "viewer/CFormatSelectDlg.h"
#include "viewer/CodePageList.h"
#include "viewer/FileViewer.h"
#include "viewer/KeyLabels.h"
#include "viewer/LineColouring.h"
#include "viewer/Viewer.h"
#include "viewer/ViewerDialogs.h"
#include "viewer/ViewerFileList.h"
#include "viewer/ViewerSearch.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

constexpr unsigned kHelpTopic = 2;
// The wait timeout in follow mode, in milliseconds, after which growth of the file is checked.
constexpr int kFollowIntervalMs = 200;
constexpr int kNoMoreFilesMs = 500;
// Rows scrolled for each wheel event.
constexpr int kWheelRows = 3;
// Extra wait before the second step of a page-wise scroll.
constexpr int kPageScrollPauseMs = 200;

// Blocks for the given time while the box is up; the box lives only until this function returns.
void showBriefly(const wchar_t* text, int milliseconds) {
    const Westring message(text);
    Win box(-1, -3, message.length() + 4, 3, colours[ccMessages], colours[ccMessages]);
    box.writeText(1, 0, message);
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace

ViewerLoop::ViewerLoop(FileViewer& viewer, ViewerFileList* list) : m_viewer(viewer), m_list(list) {}

ViewerLoop::~ViewerLoop() = default;

uint32_t ViewerLoop::run() {
    for (;;) {
        // An event left over by autoScroll goes first. Only when there is none is a new event
        // read, with a timeout only while following.
        uint32_t code = m_pending;
        m_pending = 0;
        if (code == 0) code = getKey(&m_mouse, m_following ? kFollowIntervalMs : -1);
        // On a timeout in follow mode, the view jumps only when the file grew or its end is off
        // screen. The box is taken down during the jump and shown again after it.
        if (code == 0 && m_following) {
            // Nothing new at the end: leave the screen alone.
            if (!m_viewer.grew() && m_viewer.endOnScreen()) continue;
            showFollowBox(false);
            m_viewer.goEnd();
            m_viewer.drawTitle();
            showFollowBox(true);
            continue;
        }
        // Modifier changes and timeouts outside follow mode do nothing, and every other event
        // first removes the follow box.
        if (code == kbModifierChange || code == 0) continue;
        showFollowBox(false);
        // Esc while following only leaves follow mode instead of closing the viewer.
        if (m_following && code == kbEsc) {
            m_following = false;
            continue;
        }
        const bool stay = code == kbPointer ? handlePointer(m_mouse) : handleKey(code);
        // Only handleKey's leaving cases return false, and each of them sets m_exitKey first.
        if (!stay) return m_exitKey;
        m_viewer.drawTitle();
        // The box comes back only if follow mode is still on, for example just after Alt-F started
        // it.
        showFollowBox(m_following);
    }
}

bool ViewerLoop::handleKey(uint32_t code) {
    switch (code) {
    case kbF3:
    case kbF10:
    case kbEsc:
        m_exitKey = kbEsc;
        return false;
    case kbAltUp:
    case kbAltDown:
        // stepFile returns true when another file became current, which is exactly when the viewer
        // must leave.
        return !stepFile(code == kbAltUp ? -1 : 1);
    case kbAltF4:
    case kbShiftF4:
        // Leaves only when an edit hook exists and took the file.
        return !edit();
    case kbF1:
        Help::showHelp(kHelpTopic);
        return true;
    case kbF2:
        m_viewer.toggleWrap();
        return true;
    case kbF4:
        m_viewer.toggleHex();
        return true;
    case kbCtrl('l'):
        m_viewer.drawAll();
        return true;
    default:
        // Unmatched keys are tried on movement, then search, then Alt keys; a key still unknown is
        // ignored and the viewer stays.
        if (handleMovement(code) || handleSearchKey(code)) return true;
        handleAltKey(code);
        return true;
    }
}

// Returns false for non-movement keys so the caller can try its next handler. Horizontal shifts
// keep the search position, so a repeated search after Left or Right still steps on from the last
// match.
bool ViewerLoop::handleMovement(uint32_t code) {
    switch (code) {
    case kbUp:
        m_viewer.scrollUp();
        break;
    case kbDown:
        m_viewer.scrollDown();
        break;
    case kbLeft:
        m_viewer.shift(-4);
        break;
    case kbRight:
        m_viewer.shift(4);
        break;
    case kbCtrlLeft:
    case kbCtrlDigit(4):
    case kbCtrlShiftDigit(4):
        m_viewer.shift(-40);
        break;
    case kbCtrlRight:
    case kbCtrlDigit(6):
    case kbCtrlShiftDigit(6):
        m_viewer.shift(40);
        break;
    case kbPgUp:
        m_viewer.pageUp();
        break;
    case kbPgDn:
    case kbSpace:
        m_viewer.pageDown();
        break;
    case kbHome:
    case kbF8:
    case kbCtrlPgUp:
        m_viewer.goHome();
        break;
    case kbEnd:
    case kbF9:
    case kbCtrlPgDn:
        m_viewer.goEnd();
        break;
    default:
        return false;
    }
    // Moving the view forgets where the last match was.
    if (code != kbLeft && code != kbRight && code != kbCtrlLeft && code != kbCtrlRight)
        m_viewer.setSearchPosition(-1);
    return true;
}

bool ViewerLoop::handleSearchKey(uint32_t code) {
    // ViewerSearch holds only the viewer reference, so a fresh one per key loses nothing; the last
    // match lives in the viewer's search position.
    ViewerSearch search(m_viewer);
    switch (code) {
    case kbF7:
        search.ask(ViewerSearch::Direction::kAsSet);
        return true;
    case '/':
        search.ask(ViewerSearch::Direction::kForward);
        return true;
    case '?':
        search.ask(ViewerSearch::Direction::kReverse);
        return true;
    case kbShiftF7:
        search.repeat(false);
        return true;
    case kbAltF7:
        search.repeat(true);
        return true;
    case kbAlt('l'):
        search.gotoLine();
        return true;
    case kbAlt('o'):
        search.gotoOffset();
        return true;
    default:
        return false;
    }
}

bool ViewerLoop::handleAltKey(uint32_t code) {
    // Alt-1 to Alt-8 set the tab width to that digit.
    for (int width = 1; width <= 8; ++width)
        if (code == kbAltDigit(width)) {
            m_viewer.setTabWidth(width);
            return true;
        }
    switch (code) {
    case kbAlt('e'):
        selectEncoding();
        return true;
    case kbAlt('c'):
        chooseCodePages();
        return true;
    case kbAlt('t'):
        // Alt-T cycles code pages only when the viewer already decodes by code page.
        if (m_viewer.encoding() == EncodingCodePage) nextCodePage();
        return true;
    case kbAlt('f'):
        startFollowing();
        return true;
    case kbAlt('h'):
        toggleHighlighting();
        return true;
    default:
        return false;
    }
}

// ---- Leaving for another file or the editor --------------------------------

bool ViewerLoop::stepFile(int direction) {
    // Leaves only when a list exists and could step. The list then holds the new current file, and
    // m_exitKey tells the caller which way it went.
    if (m_list && m_list->step(direction)) {
        m_exitKey = direction < 0 ? kbAltUp : kbAltDown;
        return true;
    }
    // With no list or no further file, the note blocks for kNoMoreFilesMs and the viewer stays.
    showBriefly(L"No more files", kNoMoreFilesMs);
    return false;
}

bool ViewerLoop::edit() {
    if (!Viewer::editHook) return false;
    m_exitKey = kbEsc;
    const Westring path = m_viewer.fileName();
    // The path and top line offset are read before the position is remembered and the viewer
    // closed, so the hook is called with the viewer already shut.
    const int64_t offset = m_viewer.top().line;
    m_viewer.rememberPosition();
    m_viewer.close();
    Viewer::editHook(path, offset);
    return true;
}

// ---- Encodings ------------------------------------------------------------

void ViewerLoop::selectEncoding() {
    // Seeds the dialog with the current encoding, code page and byte-order-mark state.
    FileFormat format;
    format.mode = m_viewer.encoding();
    format.codePage = m_viewer.codePage();
    format.byteOrderMark = m_viewer.hasByteOrderMark();
    FileFormat chosen;
    {
        // The dialog is scoped so it ends before the viewer is changed and redrawn.
        CFormatSelectDlg dialog(Westring(L"Select File Encoding"), format);
        if (dialog.run() != 13) return;
        chosen = dialog.format();
    }
    m_viewer.setEncoding(chosen.mode);
    if (chosen.mode == EncodingCodePage)
        m_viewer.setCodePage(chosen.codePage ? chosen.codePage : TextFileReader::defaultCodePage());
    m_viewer.setByteOrderMark(chosen.byteOrderMark);
    m_viewer.textChanged();
}

void ViewerLoop::chooseCodePages() {
    // The list edited is the setting itself. On acceptance, the shared CodePageList restarts its
    // walk through the list, and the first entry is applied at once.
    if (!ViewerDialogs::codePageList(settings().TranslateCP)) return;
    CodePageList::shared().restart();
    m_viewer.setEncoding(EncodingCodePage);
    nextCodePage();
}

void ViewerLoop::nextCodePage() {
    int error = 0;
    // takeNext reports a problem through error. showCodePage shows strerror's text for it but
    // still applies a code page, the default one when codePage is 0.
    const int codePage = CodePageList::shared().takeNext(settings().TranslateCP, error);
    showCodePage(codePage, error);
}

void ViewerLoop::showCodePage(int codePage, int error) {
    if (error) messageBox(Westring(L"Invalid code page"), Westring::fromUtf8(std::strerror(error)));
    m_viewer.setCodePage(codePage ? codePage : TextFileReader::defaultCodePage());
    m_viewer.textChanged();
}

void ViewerLoop::toggleHighlighting() {
    // With highlighting on, the colourer is cleared; otherwise one is chosen by file name. Either
    // way only the text area is redrawn.
    m_viewer.setColourer(m_viewer.highlighting() ? nullptr
                                                 : LineColourer::forFile(m_viewer.fileName()));
    m_viewer.drawText();
}

// ---- Follow mode ----------------------------------------------------------

void ViewerLoop::startFollowing() {
    m_following = true;
    m_viewer.goEnd();
}

void ViewerLoop::showFollowBox(bool on) {
    if (!on) {
        m_followBox.reset();
        return;
    }
    // Keeps at most one follow box: hiding destroys it, and showing builds one only when none
    // exists, so asking to show it on every pass does not rebuild it.
    if (m_followBox) return;
    const Westring text(L"Follow Mode ON - ESC to cancel");
    m_followBox = std::make_unique<Win>(-1, -3, text.length() + 4, 3, colours[ccMessages],
                                        colours[ccMessages]);
    m_followBox->writeText(1, 0, text);
}

// ---- Pointer --------------------------------------------------------------

bool ViewerLoop::handlePointer(const MouseEvent& mouse) {
    CConsole& console = *CConsole::current();
    // The bottom row holds the key labels.
    const int labelRow = console.rows() - 1;
    switch (mouse.kind) {
    case MouseEvent::Wheel:
        // Scrolls up to kWheelRows rows in the wheel's direction, and downward scrolling stops
        // once the end is on screen.
        for (int i = 0; i < kWheelRows; ++i) {
            if (mouse.wheel > 0 && m_viewer.endOnScreen()) break;
            mouse.wheel < 0 ? m_viewer.scrollUp() : m_viewer.scrollDown();
        }
        return true;
    case MouseEvent::LeftRelease: {
        // The pressed label is cleared on every left release. A release counts as a click only
        // over the same label that was pressed, and label index i is sent as kbFn(i + 1).
        const int pressed = m_pressedLabel;
        m_pressedLabel = -1;
        if (mouse.row == labelRow && pressed >= 0 &&
            KeyLabels::keyAtColumn(mouse.column, console.columns()) == pressed)
            return handleKey(kbFn(pressed + 1));
        return true;
    }
    case MouseEvent::RightRelease:
        return true;
    default:
        break;
    }
    // Other events on the label row only record which label a left press hit.
    if (mouse.row == labelRow) {
        if (mouse.kind == MouseEvent::LeftPress)
            m_pressedLabel = KeyLabels::keyAtColumn(mouse.column, console.columns());
        return true;
    }
    // Any other event below row 0 starts automatic scrolling, and the event that ended it waits in
    // m_pending for run.
    if (mouse.row >= 1) m_pending = autoScroll(mouse);
    return true;
}

// The key whose repetition the pointer asks for: by where it is (top third
// up, bottom third down, in the middle the left third left and the right
// third right) and by the button (rows and 4 columns for the first, pages
// and 40 columns for the second).
uint32_t ViewerLoop::scrollKeyFor(const MouseEvent& mouse) const {
    CConsole& console = *CConsole::current();
    // Only a right press scrolls by pages or 40 columns; any other kind scrolls by rows or 4
    // columns.
    const bool pages = mouse.kind == MouseEvent::RightPress;
    const int rows = console.rows(), columns = console.columns();
    // The thirds are cut from both edges. With 25 rows, rows 0 to 7 scroll up (25 / 3 = 8), rows
    // 17 to 24 scroll down (25 - 8 = 17), and rows 8 to 16 fall through to the column test. The
    // central area returns 0.
    if (mouse.row < rows / 3) return pages ? kbPgUp : kbUp;
    if (mouse.row >= rows - rows / 3) return pages ? kbPgDn : kbDown;
    if (mouse.column < columns / 3) return pages ? kbCtrlLeft : kbLeft;
    if (mouse.column >= columns - columns / 3) return pages ? kbCtrlRight : kbRight;
    return 0;
}

// Repeats the step until any event arrives, and returns that event's code
// for the loop to handle; 0 when the scrolling ran out by itself.
uint32_t ViewerLoop::autoScroll(const MouseEvent& mouse) {
    const uint32_t key = scrollKeyFor(mouse);
    if (key == 0) return 0;
    // The extra pause applies to the first wait only and is cleared after it.
    int pause = mouse.kind == MouseEvent::RightPress ? kPageScrollPauseMs : 0;
    for (;;) {
        const FileViewer::Row before = m_viewer.top();
        handleMovement(key);
        m_viewer.drawTitle();
        // Scrolling up stops by itself once the top no longer moves, and scrolling down once the
        // end is on screen. Left and right repeat until an event arrives.
        const bool stuck = m_viewer.top() == before;
        if ((key == kbUp || key == kbPgUp) && stuck) return 0;
        if ((key == kbDown || key == kbPgDn) && m_viewer.endOnScreen()) return 0;
        // A negative ScrollDelay counts as 0. A timeout or a modifier change keeps the scrolling
        // going.
        const uint32_t code = getKey(&m_mouse, std::max(0, settings().ScrollDelay) + pause);
        pause = 0;
        if (code != 0 && code != kbModifierChange) return code;
    }
}
