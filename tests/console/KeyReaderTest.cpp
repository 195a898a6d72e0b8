/*
 * Tests the key reader, where getKey takes events from the console queue. It reports a modifier
 * change before queued events whenever currentModifierState differs from reportedModifierState. It
 * gives Ctrl with a digit-row key its own code and converts pointer events into a MouseEvent.
 * Other tests cover escapePressed, the break flag, timeouts, scripted input running out, an
 * attached terminal taking keys, the event queue itself, and concurrent posting and painting. A
 * timeout of 0 returns at once and -1 waits.
 */
#include "tests/support/screen/ScreenTest.h"

#include <gtest/gtest-spi.h>

#include <atomic>
#include <thread>

namespace {

class KeyReader : public test::ScreenTest {};

using T = CConsole::TEvent;

// A terminal that records the keys it is sent.
class RecordingTerminal : public ConsoleTerminal {
public:
    // Holds a reference, so the vector must outlive the terminal.
    explicit RecordingTerminal(std::vector<uint32_t>& keys) : m_keys(keys) {}
    void sendKey(uint32_t code) override { m_keys.push_back(code); }

private:
    std::vector<uint32_t>& m_keys;
};

} // namespace

TEST_F(KeyReader, ReturnsKeysInOrderWithTheirState) {
    pushKey('a');
    pushKey(kbF5, modShift);
    MouseEvent mouse;
    EXPECT_EQ(getKey(&mouse, 0), uint32_t('a'));
    EXPECT_EQ(mouse.state, 0);
    EXPECT_EQ(getKey(&mouse, 0), kbF5) << "a key reports its own state";
    EXPECT_EQ(mouse.state, modShift);
    // The key's own state also becomes currentModifierState.
    EXPECT_EQ(currentModifierState, modShift);
    EXPECT_EQ(getKey(&mouse, 0), 0u);
}

TEST_F(KeyReader, EmptyQueueWithZeroTimeoutReturnsZeroAtOnce) {
    EXPECT_EQ(getKey(nullptr, 0), 0u);
    EXPECT_FALSE(keyAvailable());
    EXPECT_EQ(window().starvationCount(), 0);
}

TEST_F(KeyReader, ReportsAModifierChangeOncePerChange) {
    screen().pushModifiers(modShift); // Shift goes down
    screen().pushModifiers(modShift); // a repeat: no change
    screen().pushModifiers(0);        // Shift goes up
    MouseEvent mouse;
    EXPECT_EQ(getKey(&mouse, 0), kbModifierChange) << "the event itself carries the code";
    EXPECT_EQ(mouse.state, modShift);
    // The release of Shift is the second change; the repeat between the two added none.
    EXPECT_EQ(getKey(&mouse, 0), kbModifierChange);
    EXPECT_EQ(getKey(&mouse, 0), kbModifierChange);
    EXPECT_EQ(mouse.state, 0);
    EXPECT_EQ(getKey(&mouse, 0), 0u) << "no change left to report";
}

TEST_F(KeyReader, ModifierChangeIsReportedBeforeTheQueueIsRead) {
    currentModifierState = modCtrl; // as left by escapePressed
    pushKey('x');
    MouseEvent mouse;
    // The queued 'x' waits: the states differ, so the change comes first and is then recorded as
    // reported.
    EXPECT_EQ(getKey(&mouse, 0), kbModifierChange);
    EXPECT_EQ(mouse.state, modCtrl);
    EXPECT_TRUE(keyAvailable());
    EXPECT_EQ(reportedModifierState, modCtrl);
}

TEST_F(KeyReader, AppliesTheCtrlDigitRule) {
    // The digit comes from the hardware key, 10–18 for 1–9 and 19 for 0, and is added to 0x40000.
    // Shift adds 0x20000, so '@' on key 11 with Ctrl and Shift gives 0x60002, and Lock is ignored.
    struct Case {
        uint32_t code;
        uint32_t state;
        uint32_t hardwareKey;
        uint32_t expected;
    } cases[] = {
        {'1', modCtrl, 10, 0x40001},
        {'9', modCtrl, 18, 0x40009},
        {'0', modCtrl, 19, 0x40000},
        {'@', modCtrl | modShift, 11, 0x60002},
        {'1', modCtrl | modLock, 10, 0x40001},
        {'1', 0, 10, '1'},                            // no Ctrl: the character
        {kbCtrlKeypadDigit(1), modCtrl, 87, 0x40031}, // keypad: from the table
        {kbCtrl('a'), modCtrl, 38, 0x01},             // not the digit row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.expected);
        // Both states are set to the key's own state, so no modifier change is returned ahead of
        // the key.
        currentModifierState = reportedModifierState = c.state;
        pushKey(c.code, c.state, c.hardwareKey);
        EXPECT_EQ(getKey(nullptr, 0), c.expected);
    }
}

TEST_F(KeyReader, ConvertsPointerEventsIntoTheMouseRecord) {
    // Press, release and drag give records for the left and right buttons only, and a right double
    // click counts as a right press. The other button and buttonless motion return 0 and leave
    // kind untouched.
    struct Case {
        T::Type type;
        int32_t code;
        uint32_t result;
        int kind;
    } cases[] = {
        {T::ButtonPress, T::LeftButton, kbPointer, MouseEvent::LeftPress},
        {T::ButtonPress, T::RightButton, kbPointer, MouseEvent::RightPress},
        {T::ButtonPress, T::OtherButton, 0, -1},
        {T::ButtonRelease, T::LeftButton, kbPointer, MouseEvent::LeftRelease},
        {T::ButtonRelease, T::RightButton, kbPointer, MouseEvent::RightRelease},
        {T::ButtonRelease, T::OtherButton, 0, -1},
        {T::Motion, T::LeftButton, kbPointer, MouseEvent::LeftDrag},
        {T::Motion, T::RightButton, kbPointer, MouseEvent::RightDrag},
        {T::Motion, 0, 0, -1},
        {T::DoubleClick, T::LeftButton, kbPointer, MouseEvent::LeftDoubleClick},
        {T::DoubleClick, T::RightButton, kbPointer, MouseEvent::RightPress},
        {T::DoubleClick, T::OtherButton, 0, -1},
        {T::Wheel, -1, kbPointer, MouseEvent::Wheel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " code " << c.code);
        console().postPointer(c.type, c.code, modCtrl | modLock, 7, 3);
        MouseEvent mouse;
        // Setting kind to -1 shows whether getKey filled the record.
        mouse.kind = -1;
        // Matching the states keeps a modifier change from being returned before the pointer
        // event.
        currentModifierState = reportedModifierState = modCtrl;
        EXPECT_EQ(getKey(&mouse, 0), c.result);
        EXPECT_EQ(mouse.kind, c.kind);
        if (c.kind >= 0) {
            EXPECT_EQ(mouse.column, 7);
            EXPECT_EQ(mouse.row, 3);
            EXPECT_EQ(mouse.state, modCtrl) << "pointer events carry Shift, Ctrl and Alt only";
        }
    }
}

TEST_F(KeyReader, WheelDirectionAndPointerWithoutRecord) {
    screen().pushWheel(1, 2, +1);
    screen().pushPress(0, 0, T::OtherButton);
    MouseEvent mouse;
    EXPECT_EQ(getKey(&mouse, 0), kbPointer);
    EXPECT_EQ(mouse.kind, MouseEvent::Wheel);
    EXPECT_EQ(mouse.wheel, 1);
    // With no record to fill, the other-button press also returns kbPointer, though with a record
    // it returns 0.
    EXPECT_EQ(getKey(nullptr, 0), kbPointer) << "without a record every pointer event counts";
}

TEST_F(KeyReader, PointerEventsDoNotMarkTheStateReported) {
    screen().pushPress(0, 0, T::LeftButton, modShift);
    pushKey('k');
    MouseEvent mouse;
    // The pointer event leaves Shift unreported, so the change comes next, before 'k'.
    EXPECT_EQ(getKey(&mouse, 0), kbPointer);
    EXPECT_EQ(getKey(&mouse, 0), kbModifierChange);
    EXPECT_EQ(getKey(&mouse, 0), uint32_t('k'));
}

TEST_F(KeyReader, EscapePressedConsumesOneEventWhateverItIs) {
    pushKey('a', modAlt);
    pushKey(kbEsc);
    // The Alt+'a' event is consumed and gives false, yet its state is taken over.
    EXPECT_FALSE(escapePressed());
    EXPECT_EQ(currentModifierState, modAlt);
    EXPECT_TRUE(escapePressed());
    EXPECT_FALSE(escapePressed()) << "empty queue";
    EXPECT_FALSE(keyAvailable());
}

TEST_F(KeyReader, WindowCloseArrivesAsF10) {
    console().postWindowClose();
    EXPECT_EQ(getKey(nullptr, 0), kbF10);
}

TEST_F(KeyReader, WaitsForAKeyPushedByAnotherThread) {
    // The key arrives about 20 ms later from another thread, so getKey(-1) must block until then.
    std::thread producer([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        console().postKey('z', 0, 52);
    });
    EXPECT_EQ(getKey(nullptr, -1), uint32_t('z'));
    producer.join();
}

TEST_F(KeyReader, TimeoutWithoutEventReturnsZero) {
    window().setStarvationLimit(0);
    // The 10 ms wait ends with no event, so getKey returns 0.
    EXPECT_EQ(getKey(nullptr, 10), 0u);
}

TEST_F(KeyReader, RefreshesTheClockBeforeWaiting) {
    int refreshes = 0;
    // The lambda refers to a local, so it is cleared at the end and does not outlive the test.
    console().setClockRefresh([&] { ++refreshes; });
    pushKey('a');
    getKey(nullptr, -1);
    EXPECT_EQ(refreshes, 1);
    console().setClockRefresh(nullptr);
}

TEST_F(KeyReader, RunningOutOfScriptedInputFailsTheTestAndFeedsEsc) {
    window().setStarvationLimit(50);
    uint32_t first = 0, second = 0;
    // Both reads find no scripted input; each one counts as starvation and yields Esc, and the
    // nonfatal failure it raises is caught here.
    EXPECT_NONFATAL_FAILURE(
        {
            first = getKey(nullptr, -1);
            second = getKey(nullptr, 100);
        },
        "scripted input has run out");
    EXPECT_EQ(first, kbEsc);
    EXPECT_EQ(second, kbEsc) << "from then on at once";
    EXPECT_EQ(window().starvationCount(), 2);
}

TEST_F(KeyReader, KeysGoToAnAttachedTerminalInsteadOfTheQueue) {
    std::vector<uint32_t> sent;
    // With a terminal attached, the key goes to it, the click and drag are dropped, and only the
    // wheel event reaches the queue.
    console().setTerminal(std::make_unique<RecordingTerminal>(sent));
    pushKey(kbUp);
    screen().pushClick(1, 1);
    screen().pushDrag(2, 2);
    screen().pushWheel(0, 0, -1);
    EXPECT_EQ(sent, std::vector<uint32_t>{kbUp});
    EXPECT_EQ(console().eventQueue().count(), 1) << "only the wheel event is queued";
    // Detaching sends later keys back to the queue.
    console().setTerminal(nullptr);
    pushKey(kbDown);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(console().eventQueue().count(), 2);
}

TEST(BreakFlag, TheBreakKeyOnlyTurnsArmedIntoRequested) {
    for (int start : {BreakOff, BreakArmed, BreakRequested}) {
        // breakFlag is global, so it is set back to BreakOff at the end for later tests.
        breakFlag = start;
        pressBreak();
        EXPECT_EQ(breakFlag.load(), start == BreakArmed ? BreakRequested : start);
    }
    breakFlag = BreakOff;
}

TEST(EventQueue, IsFirstInFirstOutAndOwnsItsEvents) {
    CConsole::CEventQueue queue;
    for (int i = 0; i < 30; ++i) {
        auto* event = new CConsole::TEvent;
        event->code = i;
        queue.push(event);
    }
    EXPECT_EQ(queue.count(), 30);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(queue.pop(0)->code, i);
    queue.clear();
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.pop(0), nullptr);
    queue.push(new CConsole::TEvent); // left for the destructor to delete
}

TEST(EventQueue, PopWaitsUpToItsTimeout) {
    CConsole::CEventQueue queue;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(queue.pop(30), nullptr);
    // The 30 ms timeout is checked against 25 ms, which leaves room for clock granularity.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(25));
}

TEST_F(KeyReader, TypedTextArrivesCharacterByCharacter) {
    // UTF-8 text is split into code points, one key each.
    screen().pushText("a\u00e9\u20ac");
    EXPECT_EQ(getKey(nullptr, 0), uint32_t('a'));
    EXPECT_EQ(getKey(nullptr, 0), 0xE9u);
    EXPECT_EQ(getKey(nullptr, 0), 0x20ACu);
}

// The window side pushes events and reads rows for painting on its own
// threads while the application thread reads keys and writes cells; run
// under the thread sanitizer this shows the locking holds.
TEST_F(KeyReader, WindowThreadsRunAlongsideTheApplicationThread) {
    constexpr int kKeys = 2000;
    std::atomic<bool> done{false};
    std::thread producer([this] {
        for (int i = 0; i < kKeys; ++i)
            console().postKey(0x100 + static_cast<uint32_t>(i), 0, 0);
    });
    // The painter keeps copying row 0 while the main thread writes to it and resizes the grid
    // halfway, at key 1000.
    std::thread painter([this, &done] {
        Cell row[80];
        while (!done)
            console().copyRow(0, 0, 80, row);
    });
    for (int i = 0; i < kKeys; ++i) {
        // With a single producer the keys arrive in posting order, from 0x100 upward.
        ASSERT_EQ(getKey(nullptr, -1), 0x100 + static_cast<uint32_t>(i));
        console().writeText(i % 70, 0, L"key", static_cast<uint8_t>(i));
        if (i == kKeys / 2) console().resize(100, 30);
    }
    done = true;
    producer.join();
    painter.join();
}
