#pragma once

#include "find/FindSearch.h"
#include "find/MultiFileReplace.h"
#include "foundation/Event.h"
#include "foundation/Mutex.h"
#include "foundation/Thread.h"
#include "foundation/Westring.h"

#include <atomic>
#include <cstdint>
#include <memory>

class Dialog;
class EntryListBox;
class FindStatusLine;
class TPanel;
struct FindState;

// The " File Find " dialog: the fields of a search, the result list that
// fills while the search thread runs, and the keys that act on the results.
//
// Threads: the dialog, its keys and every command run on the application
// thread. The search thread and the blink thread draw the list and the
// status row only while the application thread waits in the dialog's event
// loop (they try m_drawLock, which the application thread holds at every
// other moment), so nothing they draw lands on a viewer or a message box.
class FindDialog : public FindSearch::Listener {
public:
    // An external viewer or editor for a result (the associations and the
    // "Viewer", "Viewer2", "Editor", "Editor2" settings); false when the
    // internal one is to be used. Set by the program at start-up.
    using ExternalTool = bool (*)(const Westring& path, bool alternate);
    static ExternalTool externalViewer;
    static ExternalTool externalEditor;

    FindDialog(TPanel& panel, TPanel& other);
    ~FindDialog() override;

    // Runs the dialog until Esc or GoTo. With showPrevious the results of
    // the last search are shown, else the list starts empty.
    void run(bool showPrevious);

    // Search thread.
    void directoryEntered(const Westring& path) override;
    void resultsAdded(int count) override;
    void searchEnded(bool stopped) override;

    // The application thread is in the dialog's event loop (for tests and
    // the benchmark: the search draws only then), and how often it has
    // entered it.
    bool waitingForInput();
    int waits() const { return m_waits.load(); }
    // Any thread: a search was started and the dialog has not yet seen it end.
    bool searchActive() const { return m_searchActive.load(); }
    // Any thread: the dialog asked the running search to stop.
    bool stopRequested() const { return m_search.stopRequested(); }

private:
    enum Code : uint32_t { kFind = 0x7F0001, kGoTo = 0x7F0002 };
    enum class Next { kStay, kLeave };

    void build(bool showPrevious);
    void addFields(int row);
    void addButtonsAndKeys();
    Next handle(int code);
    Next handleResultKey(int code);
    void startSearch();
    bool readQuery(FindQuery& query);
    void stopSearch();
    void searchFinished();
    void syncScreen();
    void drawFromThread(int element, int kind, uint32_t code = 0);
    void goTo();
    MultiFileReplace::Options replaceOptions() const;
    static void blinkMain(void* self);

    TPanel& m_panel;
    TPanel& m_other;
    FindState& m_state;
    std::unique_ptr<Dialog> m_dialog;
    EntryListBox* m_list = nullptr;
    FindStatusLine* m_status = nullptr;
    int m_listElement = -1;
    int m_statusElement = -1;
    int m_cursor = 0;

    Westring m_expression;
    Westring m_text;
    int m_codePage = 0;
    uint8_t m_root = 0, m_recurse = 0, m_case = 0, m_wholeWord = 0;

    FindSearch m_search;
    Mutex m_drawLock;
    Thread m_blinkThread;
    Event m_blinkStop;
    // Started and not yet tidied up after; written by the application thread.
    std::atomic<bool> m_searchActive{false};
    std::atomic<int> m_waits{0};
    int m_savedSaver = 0;
};
