#pragma once

#include "console/Cell.h"
#include "console/CellString.h"
#include "console/ColourClasses.h"
#include "console/ConsoleTerminal.h"
#include "console/ConsoleWindow.h"
#include "console/KeyCodes.h"
#include "console/MouseEvent.h"
#include "console/Palette.h"
#include "foundation/Estring.h"
#include "foundation/Event.h"
#include "foundation/Mutex.h"
#include "foundation/TObjectStore.h"
#include "foundation/Westring.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The emulated text screen: a grid of cells, the text cursor, the palette and
// the queue of input events. One console per process, reached through
// CConsole::current(); the window that shows it is a ConsoleWindow attached
// with setWindow() (none: nothing is shown, everything else works).
//
// Threads:
// - The application thread makes every grid, cursor, update and service call
//   and reads the events (getKey and friends).
// - The window side pushes events (post...), reads the grid while it paints
//   (copyRow) and reads the cursor and blink phase, from its own threads.
// - A progress worker (a box shown during a long operation) draws its own
//   window through the same grid operations while the application thread
//   works.
// Writes and copyRow take the grid lock, so a paint sees whole cells; the
// batch state has its own lock. No console lock is held while the console
// calls into the window.
//
// Coordinates are zero-based cells, x the column and y the row. Row writes
// (writeCells, writeText, fillRun, setAttributes) clip at the row end; the
// rectangle operations clip to the grid as well, so a bad rectangle cannot
// reach memory outside it.
class CConsole {
public:
    // One queued input event. Allocated with new by the producer; whoever
    // takes it from the queue owns it.
    struct TEvent {
        enum Type : int32_t {
            Key = 0,
            ButtonPress = 1,
            ButtonRelease = 2,
            Motion = 3,
            DoubleClick = 4,
            Wheel = 5,
        };
        // Button codes of press, release and double click events; motion
        // uses LeftButton/RightButton for the button held, 0 for none.
        enum Button : int32_t { LeftButton = 1, RightButton = 2, OtherButton = 3 };

        int32_t type = Key;
        // Key: the key code. Buttons: Button. Wheel: -1 up, +1 down.
        int32_t code = 0;
        // Modifier bits (KeyCodes.h). Pointer events carry Shift, Ctrl, Alt.
        uint32_t state = 0;
        // Key events: the hardware key code; 0 for input-method text.
        uint32_t hardwareKey = 0;
        int32_t column = 0;
        int32_t row = 0;
    };

    // First in, first out; owns the queued events. Any thread may push; the
    // application thread pops. The queue lock is never held while waiting.
    class CEventQueue : private TObjectStore<TEvent> {
    public:
        static constexpr uint32_t kWaitForever = 0xFFFFFFFFu;

        // Takes ownership of event and wakes a waiting pop.
        void push(TEvent* event);
        // The oldest event, or null when none arrives within timeoutMs (0: do
        // not wait; kWaitForever: wait without limit).
        std::unique_ptr<TEvent> pop(uint32_t timeoutMs);
        bool empty() const;
        int count() const;
        // Deletes every queued event.
        void clear();

    private:
        mutable Mutex m_mutex;
        Event m_wakeUp;
    };

    // Defaults: 80 x 25 blank cells, "DejaVu Sans Mono" 12, code page 850,
    // cursor hidden at 0,0, user-screen attribute from "Command Line". Resets
    // the modifier-state globals.
    CConsole();
    // Detaches and destroys the window first (which stops its threads), then
    // the terminal, the grid and any queued events.
    ~CConsole();
    CConsole(const CConsole&) = delete;
    CConsole& operator=(const CConsole&) = delete;

    // The console every drawing operation of the program goes to.
    static CConsole* current();
    static void setCurrent(CConsole* console);

    // Takes the window and tells it about the grid (gridResized). A null
    // window detaches the old one.
    void setWindow(std::unique_ptr<ConsoleWindow> window);
    ConsoleWindow* window() const { return m_window.get(); }

    // --- Grid (application thread) ---------------------------------------

    int columns() const { return m_columns.load(); }
    int rows() const { return m_rows.load(); }
    Cell cellAt(int x, int y) const;

    // Writes a zero-terminated run of cells into row y from column x, mapped
    // for display; stores only cells that differ and repaints the processed
    // segment if any did.
    void writeCells(int x, int y, const Cell* cells);
    void writeText(int x, int y, const wchar_t* text, uint8_t attribute);
    void writeText(int x, int y, const Westring& text, uint8_t attribute) {
        writeText(x, y, text.c_str(), attribute);
    }
    // `count` copies of one cell; only characters 1-31 are mapped.
    void fillRun(int x, int y, int count, Cell cell);
    void setAttributes(int x, int y, int count, uint8_t attribute);
    // Spaces in the attribute; always repaints.
    void fillArea(int x, int y, int width, int height, uint8_t attribute);
    // width x height cells, row by row (cells outside the grid read blank).
    std::unique_ptr<Cell[]> saveArea(int x, int y, int width, int height) const;
    // Puts a saveArea buffer back unconditionally and repaints.
    void restoreArea(int x, int y, int width, int height, const Cell* cells);
    // Empties out and appends the rectangle row by row.
    void readCells(CellString& out, int x, int y, int width, int height) const;
    // Moves the rectangle's cells up (down) by `lines` rows, filling the
    // uncovered rows with spaces in the attribute. Repaints at once, by pixel
    // copy, even inside a batched update.
    void scrollUp(int x, int y, int width, int height, int lines, uint8_t attribute);
    void scrollDown(int x, int y, int width, int height, int lines, uint8_t attribute);

    // Batched updates: writes between the outermost beginUpdate and its
    // endUpdate are repainted once, as the bounding rectangle of the changes.
    void beginUpdate();
    void endUpdate();
    unsigned updateDepth() const;

    // Window side: copies up to `width` cells of row y from column x into
    // out, clipped to the grid; returns the number copied. Any thread.
    int copyRow(int x, int y, int width, Cell* out) const;

    // Maps a character for display: 1-31 to the code page 437 glyphs, 127-159
    // to U+2302; others unchanged.
    static uint32_t displayChar(uint32_t ch);

    // --- Cursor -----------------------------------------------------------

    int cursorColumn() const { return m_cursorColumn.load(); }
    int cursorRow() const { return m_cursorRow.load(); }
    // Percent of the cell height; 0 hides the cursor. The program uses 15.
    int cursorSize() const { return m_cursorSize.load(); }
    static constexpr int kNormalCursor = 15;
    void setCursor(int column, int row);
    void setCursorSize(int percent);

    // Blink phase 0-9: the cursor shows in phases 0-4. Written by the
    // application thread (cursor changes), the window thread (keys) and the
    // blink thread; a lost update only shifts the blink by a tick.
    unsigned blinkPhase() const { return m_blinkPhase.load(); }
    void setBlinkPhase(unsigned phase) { m_blinkPhase.store(phase); }
    // True when a paint of the cursor cell should draw the cursor.
    bool cursorShown() const { return cursorSize() > 0 && blinkPhase() < 5; }

    // --- Size, font and services (application thread) ----------------------

    // Sets the grid size (and the font when family is non-empty and size
    // non-zero), makes every cell blank and refits the window. Sizes below 1
    // keep the current ones. Callers redraw everything afterwards.
    void resize(int columns, int rows, const Estring& fontFamily = Estring(), int fontSize = 0);
    const Estring& fontFamily() const { return m_fontFamily; }
    int fontSize() const { return m_fontSize; }
    int cellWidth() const { return m_cellWidth.load(); }
    int cellHeight() const { return m_cellHeight.load(); }
    // The window side reports the measured cell size here.
    void setCellSize(int width, int height);

    // Code page of 8-bit text given to the title and the clipboard; 0 is
    // ignored.
    uint32_t codePage() const { return m_codePage; }
    void setCodePage(uint32_t codePage);
    // 8-bit text in the console code page as wide text (bytes as Latin-1
    // if the code page is unknown to the system).
    Westring fromCodePage(const char* text) const;
    uint8_t userScreenAttribute() const { return m_userScreenAttribute; }
    void setUserScreenAttribute(uint8_t attribute) { m_userScreenAttribute = attribute; }
    const Palette& palette() const { return m_palette; }

    void setTitle(const Westring& title);
    // 8-bit text in the console code page.
    void setTitle(const char* title);
    void setIcons(const std::vector<Estring>& files);
    void beep();
    void copyToClipboard(const Westring& text);
    void copyToClipboard(const char* text);
    Westring pasteFromClipboard();

    // --- Events -------------------------------------------------------------

    CEventQueue& eventQueue() { return m_eventQueue; }

    // Window side (window thread). A key goes to the attached terminal if
    // there is one, else into the queue, and the cursor shows at once.
    void postKey(uint32_t code, uint32_t state, uint32_t hardwareKey);
    // Window side: a key press as the window system reports it (keysym,
    // state, typed character or 0) goes to an attached terminal, which
    // sends its sequence; false when no terminal is attached or the key is
    // plain text, which then takes the usual way (postKey or the input
    // method).
    bool postTerminalKey(uint32_t keyValue, uint32_t state, uint32_t character);
    // Button, motion and double-click events are dropped while a terminal
    // is attached; wheel events always queue. The state is masked to Shift,
    // Ctrl and Alt.
    void postPointer(TEvent::Type type, int32_t code, uint32_t state, int column, int row);
    // Closing the window queues F10 with no modifiers.
    void postWindowClose();
    // Queues an event as it is (tests and other producers).
    void postEvent(const TEvent& event);

    // Attaches a terminal (null detaches); the old one is destroyed outside
    // the terminal lock, after no key can reach it any more.
    void setTerminal(std::unique_ptr<ConsoleTerminal> terminal);
    // Application thread.
    ConsoleTerminal* terminal() const { return m_terminal.get(); }

    // --- Key reader (application thread; see getKey below) -----------------

    uint32_t getKey(MouseEvent* mouse, int timeoutMs);
    bool keyAvailable() const { return !m_eventQueue.empty(); }
    bool escapePressed();

    // Called by the key reader before it waits and after every empty second
    // of an unlimited wait: the main loop refreshes its clock here.
    void setClockRefresh(std::function<void()> refresh) { m_clockRefresh = std::move(refresh); }

    // For scripted runs: once the key reader has waited limitMs in all with
    // an empty queue and no event taken in between, it stops waiting and
    // returns handler()'s code; while the queue stays empty after that it
    // calls the handler at once. limitMs 0 (the default) waits as asked.
    void setStarvationGuard(int limitMs, std::function<uint32_t()> handler);

private:
    struct DirtyRect {
        int left = -1, top = -1, right = -1, bottom = -1; // right, bottom exclusive
        bool empty() const { return left < 0; }
        void merge(int x, int y, int width, int height);
    };

    Cell* rowAt(int y) { return &m_cells[static_cast<size_t>(y) * columns()]; }
    const Cell* rowAt(int y) const { return &m_cells[static_cast<size_t>(y) * columns()]; }
    // Clips a row segment to the grid: a start left of it moves to column 0
    // and `skipped` tells how many cells that cut off; the end is cut at the
    // row end. False when nothing of the segment lies in the grid.
    bool clipRun(int& x, int y, int& count, int& skipped) const;
    // Clips a rectangle to the grid; false when it is empty.
    bool clipRect(int& x, int& y, int& width, int& height) const;
    void storeRun(int x, int y, const Cell* cells, int count);
    template <class Source, class CellOf>
    void writeRun(int x, int y, const Source* source, CellOf cellOf);
    void invalidate(int x, int y, int width, int height);
    void paintNow(int x, int y, int width, int height);
    void paintDirty();
    DirtyRect takeDirty();
    void scroll(int x, int y, int width, int height, int lines, uint8_t attribute, bool up);
    void moveRows(int x, int y, int width, int height, int lines, uint8_t attribute, bool up);
    void allocateGrid(int columns, int rows);

    std::unique_ptr<TEvent> waitForEvent(int timeoutMs, bool& starved);
    uint32_t keyCodeOf(const TEvent& event, MouseEvent* mouse);
    uint32_t pointerCodeOf(const TEvent& event, MouseEvent* mouse);

    std::unique_ptr<ConsoleWindow> m_window;

    mutable std::mutex m_gridMutex; // guards m_cells and its size against copyRow
    std::unique_ptr<Cell[]> m_cells;
    std::atomic<int> m_columns{80};
    std::atomic<int> m_rows{25};

    Estring m_fontFamily{"DejaVu Sans Mono"};
    int m_fontSize = 12;
    std::atomic<int> m_cellWidth{0};
    std::atomic<int> m_cellHeight{0};
    uint32_t m_codePage = 850;
    uint8_t m_userScreenAttribute;
    Palette m_palette;

    std::atomic<int> m_cursorColumn{0};
    std::atomic<int> m_cursorRow{0};
    std::atomic<int> m_cursorSize{0};
    std::atomic<unsigned> m_blinkPhase{0};

    // The batch state. Progress workers draw from their own threads (through
    // their dialogs) while the application thread may draw too, so the depth
    // and the collected rectangle change only under this lock, which is never
    // held while the window paints. A write from either thread during the
    // other's batch joins that batch and is painted at its end.
    mutable std::mutex m_batchMutex;
    unsigned m_updateDepth = 0;
    DirtyRect m_dirty;

    CEventQueue m_eventQueue;
    std::mutex m_terminalMutex; // held while a key is handed to the terminal
    std::unique_ptr<ConsoleTerminal> m_terminal;

    std::function<void()> m_clockRefresh;
    int m_starvationLimitMs = 0;
    std::function<uint32_t()> m_starvedHandler;
    int m_starvedMs = 0;
};

// --- Key reading on the current console ---------------------------------

// The modifier state of the last event taken from the queue (other code tests
// Shift, Ctrl, Alt with it) and the state last reported through getKey.
// Application thread.
extern uint32_t currentModifierState;
extern uint32_t reportedModifierState;

// Reads one key code (KeyCodes.h). timeoutMs < 0 waits without limit.
// Returns kbModifierChange at once when the modifier state changed since it
// was last reported (mouse->state gets the new state); 0 on time-out or for a
// pointer event the mouse record cannot express; kbPointer for a pointer
// event (mouse filled); otherwise the key's code, Ctrl-digit rule applied,
// with mouse->state set. mouse may be null.
uint32_t getKey(MouseEvent* mouse, int timeoutMs = -1);
// True when an event is waiting.
bool keyAvailable();
// Takes one event without waiting and tells whether it was Esc; the event is
// consumed whatever it is. Long operations call this between steps.
bool escapePressed();

// The break flag: long operations that read no keys arm it and test it; the
// Break key turns Armed into Requested (pressBreak) and nothing else.
enum BreakState : int { BreakOff = 0, BreakArmed = 1, BreakRequested = 2 };
extern std::atomic<int> breakFlag;
// Window thread: the Break key.
void pressBreak();
