/*
 * Runs the file find dialog on the application thread while a search thread fills the shared
 * result store and a blink thread animates the status row. The application thread holds m_drawLock
 * except while the dialog waits for input. The other threads draw only if they can take that lock
 * without waiting, so their updates are dropped otherwise. syncScreen() redraws the list and
 * status before each wait. Each code the dialog returns is turned by handle() into staying or
 * leaving; leaving stops any search and saves the cursor.
 */
#include "find/FindDialog.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/KeyCodes.h"
#include "dialogs/Dialog.h"
#include "dialogs/MessageBox.h"
#include "find/EntryListBox.h"
#include "find/FindResultActions.h"
#include "find/FindState.h"
#include "find/FindStatusLine.h"
#include "find/ReplaceCommand.h"
#include "panels/TPanel.h"
#include "shell/FilterExpression.h"
#include "shell/Help.h"
#include "shell/Settings.h"
#include "viewer/CodePageList.h"

#include <algorithm>
#include <cstring>

FindDialog::ExternalTool FindDialog::externalViewer = nullptr;
FindDialog::ExternalTool FindDialog::externalEditor = nullptr;

namespace {

constexpr int kHelpTopic = 7;
// Time in milliseconds between the blink thread's toggles of the status row.
constexpr unsigned kBlinkMs = 500;
// While a search runs the dialog looks up this often to tidy up after it.
constexpr int kPollMs = 250;

// The keys that end the dialog's event loop for a command on the results.
const uint32_t kResultKeys[] = {
    kbF1,     kbF3,     kbAltF3,      kbF4,         kbAltF4,     kbF5,
    kbF6,     kbF8,     kbShiftF8,    kbDel,        kbCtrlF3,    kbCtrlF4,
    kbCtrlF5, kbCtrlF6, kbCtrlShiftF, kbCtrlShiftJ, kbCtrl('r'),
};

} // namespace

FindDialog::FindDialog(TPanel& panel, TPanel& other)
    : m_panel(panel), m_other(other), m_state(FindState::shared()), m_search(m_state.results) {}

FindDialog::~FindDialog() {
    stopSearch();
}

// The draw lock is held from here on and given up only around the dialog's wait, so the threads
// can draw only while the dialog sits waiting for a key.
void FindDialog::run(bool showPrevious) {
    m_drawLock.lock();
    build(showPrevious);
    Next next = Next::kStay;
    while (next == Next::kStay) {
        syncScreen();
        ++m_waits;
        m_drawLock.unlock();
        // While a search runs, the wait ends every kPollMs so that a search that ended or a Break
        // is noticed without a key press. Otherwise the wait has no limit (-1).
        const int code = m_dialog->run(m_searchActive ? kPollMs : -1);
        m_drawLock.lock();
        // Break ends a search stuck on a file system that stopped answering,
        // which cannot see the flag itself.
        if (m_searchActive && breakFlag == BreakRequested) stopSearch();
        // A search that ended by itself is tidied up here: the blink thread is joined and the
        // saver setting is put back.
        if (m_searchActive && !m_search.running()) searchFinished();
        if (code != 0) next = handle(code);
    }
    stopSearch();
    // A later run with showPrevious starts at this cursor.
    m_state.lastIndex = m_cursor;
    m_dialog.reset();
    m_drawLock.unlock();
}

// Tries the draw lock without waiting. It is free only while run() sits in the dialog's wait.
bool FindDialog::waitingForInput() {
    if (m_drawLock.lock(0) != 0) return false;
    m_drawLock.unlock();
    return true;
}

// Fills the fields from the remembered text and expression and from the settings. The previous
// results are cleared under the store lock unless they are to be shown again.
void FindDialog::build(bool showPrevious) {
    CConsole& console = *CConsole::current();
    const int width = console.columns() - 4;
    const int height = console.rows() - 4;
    m_dialog = std::make_unique<Dialog>(2, 2, width + 1, height + 1, colours[ccMenu]);
    m_dialog->writeCentred(-1, Westring(L" File Find "));
    m_expression = m_state.expression;
    m_text = m_state.text;
    m_codePage = CodePageList::shared().chosen();
    m_root = settings().FFRootSearch;
    m_recurse = settings().FFRecurse;
    m_case = settings().FFCase;
    m_wholeWord = settings().FFWholeWord;
    if (!showPrevious) {
        m_state.results.lock().lock();
        m_state.results.reset();
        m_state.results.lock().unlock();
    }
    m_cursor = showPrevious ? m_state.lastIndex : 0;
    // The list takes all but 11 rows of the height, and the query fields start on the row below
    // it.
    const int listHeight = height - 11;
    addFields(listHeight);
    m_list =
        new EntryListBox(m_dialog.get(), 0, 0, width - 2, listHeight, m_state.results, &m_cursor);
    m_listElement = m_dialog->addElement(m_list, 1);
    // Following starts off so a reopened list keeps its saved cursor; startSearch() turns it on.
    m_list->setFollow(false);
    m_status = new FindStatusLine(m_dialog.get(), 1, height - 6, width - 4);
    m_statusElement = m_dialog->addElement(m_status, 0);
    m_dialog->setHotKeys("irstpcwf", 8);
    m_dialog->setFocus(0);
}

// The controls with hot keys come first, in the order of "irstpcwf"; the
// Find button is the eighth.
void FindDialog::addFields(int row) {
    const int right = 38;
    // The text field is at most 34 columns wide and narrows on small screens to fit between column
    // 38 and the inside edge less 2.
    const int textWidth = std::min(34, m_dialog->insideWidth() - right - 2);
    m_dialog->addStringField(1, row + 1, 1, &m_expression, 34, 512, 2);
    m_dialog->addCheckBox(1, row + 2, 1, &m_root, "Start at _Root", true);
    m_dialog->addCheckBox(1, row + 3, 1, &m_recurse, "_Scan subdirectories", true);
    m_dialog->addStringField(right, row + 1, 1, &m_text, textWidth, 512, 3);
    m_dialog->addIntegerField(right + 27, row, 1, &m_codePage, 5, false, 13);
    m_dialog->addCheckBox(right, row + 2, 1, &m_case, "_Case sensitive", true);
    m_dialog->addCheckBox(right, row + 3, 1, &m_wholeWord, "_Whole Word", true);
    addButtonsAndKeys();
    // The static texts are added after the buttons so that they take no index among the first
    // eight hot-keyed controls.
    m_dialog->addStaticText(1, row, "File(s) to find:");
    m_dialog->addStaticText(right, row, "Containing:");
    m_dialog->addStaticText(right + 24, row, "CP");
}

void FindDialog::addButtonsAndKeys() {
    static const Dialog::Button buttons[] = {
        {kFind, "_Find"}, {27, "Cancel"}, {kbF1, "Help"},
        {kGoTo, "_GoTo"}, {kbF3, "View"}, {kbF4, "Edit"},
    };
    // A button is as wide as its label without the underscore, plus 4: "_Find" gives 4 + 4 = 8.
    auto widthOf = [](const char* label) {
        return int(strlen(label)) - (strchr(label, '_') ? 1 : 0) + 4;
    };
    // Starting at -2 counts one gap fewer than there are buttons. The row is then centred in the
    // inside width.
    int total = -2;
    for (const auto& b : buttons)
        total += widthOf(b.label) + 2;
    int x = (m_dialog->insideWidth() - total) / 2;
    const int y = m_dialog->insideHeight() - 1;
    for (const auto& b : buttons) {
        // Only the first button, Find, gets the 1 flag and becomes the dialog's default.
        const int index = m_dialog->addPushButton(x, y, &b == buttons ? 1 : 0, b.code, b.label);
        if (&b == buttons) m_dialog->setDefault(index);
        x += widthOf(b.label) + 2;
    }
    // These keys end the dialog's wait so that handleResultKey() can act on the results.
    for (uint32_t key : kResultKeys)
        m_dialog->addExitKey(key);
}

FindDialog::Next FindDialog::handle(int code) {
    switch (code) {
    case kFind:
        startSearch();
        return Next::kStay;
    // Code 27 first stops a running search, and closes the dialog only when no search runs.
    case 27:
        if (!m_searchActive) return Next::kLeave;
        stopSearch();
        return Next::kStay;
    // GoTo always leaves, after the search is stopped and the panel is moved to the result.
    case kGoTo:
        goTo();
        return Next::kLeave;
    default:
        return handleResultKey(code);
    }
}

FindDialog::Next FindDialog::handleResultKey(int code) {
    if (code == static_cast<int>(kbF1)) {
        Help::showHelp(kHelpTopic);
        return Next::kStay;
    }
    // Fields are committed first because viewing and replacing use the current text, case and
    // whole-word values.
    m_dialog->commitAll();
    FindResultActions actions(m_state.results, m_cursor);
    const bool alternate = code == int(kbAltF3) || code == int(kbAltF4);
    if (code == int(kbF3) || code == int(kbAltF3)) {
        actions.view(alternate, m_text, m_case, m_wholeWord, externalViewer, *m_dialog);
    } else if (code == int(kbF4) || code == int(kbAltF4)) {
        actions.edit(alternate, m_text, externalEditor, *m_dialog);
    } else if (code == int(kbF5) || code == int(kbF6)) {
        actions.copyAll(m_other, code == int(kbF6));
        // Copying or moving to the other panel marks both panels for reread.
        m_panel.reread = m_other.reread = true;
    } else if (code == int(kbF8)) {
        actions.deleteCurrent();
        m_panel.reread = true;
    } else if (code == int(kbShiftF8)) {
        actions.deleteAll();
        m_panel.reread = true;
    } else if (code == int(kbDel)) {
        actions.removeCurrent();
    } else if (code >= int(kbCtrlF3) && code <= int(kbCtrlF6)) {
        // Ctrl-F3 to Ctrl-F6 map to sort orders 0 to 3 by their distance from Ctrl-F3, which
        // relies on those key codes being consecutive.
        actions.sort(code - int(kbCtrlF3));
    } else if (code == int(kbCtrlShiftF) || code == int(kbCtrlShiftJ)) {
        actions.copyToClipboard(code == int(kbCtrlShiftJ));
    } else if (code == int(kbCtrl('r'))) {
        // Ctrl-R is ignored while the search is still adding results.
        if (!m_searchActive) ReplaceCommand::run(m_state.results, replaceOptions());
    }
    // The action may have moved the cursor or removed its result, so the cursor is taken back from
    // it and following stops.
    m_cursor = actions.cursor();
    m_list->setFollow(false);
    m_dialog->draw(-1);
    return Next::kStay;
}

bool FindDialog::readQuery(FindQuery& query) {
    m_dialog->commitAll();
    // An empty expression does nothing and shows no message.
    if (m_expression.empty()) return false;
    if (!FilterExpression::isValid(m_expression)) {
        messageBox(L"Syntax error in search expression");
        return false;
    }
    query.start = m_root ? Westring(L"/") : m_panel.path;
    query.expression = m_expression;
    query.text = m_text;
    query.codePage = m_codePage;
    query.caseSensitive = m_case;
    query.wholeWord = m_wholeWord;
    query.recurse = m_recurse;
    query.hidden = settings().Hidden;
    return true;
}

void FindDialog::startSearch() {
    FindQuery query;
    if (!readQuery(query)) return;
    // A running search is stopped only once the new query is valid, so a bad expression leaves the
    // old search going.
    stopSearch();
    m_state.expression = m_expression;
    m_state.text = m_text;
    CodePageList::shared().setChosen(m_codePage);
    settings().FFRootSearch = m_root;
    settings().FFRecurse = m_recurse;
    settings().FFCase = m_case;
    settings().FFWholeWord = m_wholeWord;
    m_state.results.lock().lock();
    m_state.results.reset();
    m_state.results.lock().unlock();
    m_cursor = 0;
    m_list->setFollow(true);
    m_status->searching(query.start);
    m_savedSaver = settings().Saver;
    // The screen saver setting is zeroed during the search and put back by searchFinished().
    settings().Saver = 0;
    // Arming the break flag lets run() see a Break and stop a search that cannot notice it itself.
    breakFlag = BreakArmed;
    m_searchActive = true;
    m_blinkStop.reset();
    m_blinkThread.start(blinkMain, this);
    // When the search cannot start, searchEnded(true) shows the stopped status at once.
    if (m_search.start(query, this) != 0) searchEnded(true);
}

void FindDialog::stopSearch() {
    if (!m_searchActive) return;
    // The threads only try the draw lock, so they end while it is held;
    // syncScreen() shows what they could not draw.
    m_search.stop();
    searchFinished();
}

// Application thread, once the search thread has ended.
void FindDialog::searchFinished() {
    // The blink thread loops until this signal, so joining it without the signal would wait
    // forever.
    m_blinkStop.signal();
    m_blinkThread.join();
    settings().Saver = m_savedSaver;
    breakFlag = BreakOff;
    m_searchActive = false;
}

// Puts the list and the status row right after a time in which the
// threads could not draw.
void FindDialog::syncScreen() {
    if (!m_dialog) return;
    // Only the count is read under the store lock; the list takes that lock again for each row it
    // draws.
    m_state.results.lock().lock();
    const int count = m_state.results.count();
    m_state.results.lock().unlock();
    DialogEvent setCount;
    setCount.kind = DialogEvent::kSetCount;
    setCount.code = static_cast<uint32_t>(count);
    m_dialog->sendEvent(m_listElement, setCount);
    DialogEvent refresh;
    refresh.kind = DialogEvent::kRefresh;
    m_dialog->sendEvent(m_listElement, refresh);
    m_dialog->sendEvent(m_statusElement, refresh);
}

void FindDialog::drawFromThread(int element, int kind, uint32_t code) {
    // When the lock is busy the update is dropped; the status text has already been set, and
    // syncScreen() shows it later.
    if (m_drawLock.lock(0) != 0) return;
    DialogEvent event;
    event.kind = kind;
    event.code = code;
    m_dialog->sendEvent(element, event);
    m_drawLock.unlock();
}

void FindDialog::directoryEntered(const Westring& path) {
    m_status->searching(path);
    drawFromThread(m_statusElement, DialogEvent::kRefresh);
}

void FindDialog::resultsAdded(int count) {
    drawFromThread(m_listElement, DialogEvent::kSetCount, static_cast<uint32_t>(count));
}

void FindDialog::searchEnded(bool stopped) {
    uint64_t bytes = 0;
    m_state.results.lock().lock();
    const int count = m_state.results.count();
    // The total bytes of all results are summed under the store lock for the final status row.
    for (int i = 0; i < count; ++i)
        bytes += m_state.results[i]->size;
    m_state.results.lock().unlock();
    m_status->finished(stopped, count, bytes);
    // This only ends the blink loop; searchFinished() joins the thread later.
    m_blinkStop.signal();
    drawFromThread(m_listElement, DialogEvent::kSetCount, static_cast<uint32_t>(count));
    drawFromThread(m_statusElement, DialogEvent::kRefresh);
}

void FindDialog::blinkMain(void* self) {
    auto* dialog = static_cast<FindDialog*>(self);
    // wait returns non-zero on each kBlinkMs timeout, which toggles the blink. It returns zero
    // once m_blinkStop is signalled, which ends the thread.
    while (dialog->m_blinkStop.wait(kBlinkMs) != 0) {
        dialog->m_status->toggleBlink();
        dialog->drawFromThread(dialog->m_statusElement, DialogEvent::kRefresh);
    }
}

void FindDialog::goTo() {
    // The search is stopped first so that the results no longer change while the cursor's result
    // is used.
    stopSearch();
    FindResultActions actions(m_state.results, m_cursor);
    actions.goTo(m_panel);
}

// Replacing uses the text the results were found with, and the dialog's
// options.
MultiFileReplace::Options FindDialog::replaceOptions() const {
    MultiFileReplace::Options options;
    options.text = m_state.text;
    options.codePage = m_codePage;
    options.caseSensitive = m_case;
    options.wholeWord = m_wholeWord;
    return options;
}
