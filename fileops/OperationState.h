#pragma once

// The state of the file operation that is running, shared by copy, move and
// delete: idle, running, or cancel requested. The engines set it to running
// for their duration and put the previous value back at the end; a cancel
// request makes every loop stop at its next check.
//
// Application thread only (the value is plain, as nothing else writes it).
class OperationState {
public:
    enum State { kIdle = 0, kRunning = 1, kCancelRequested = 2 };

    static State state() { return s_state; }
    static void set(State state) { s_state = state; }
    static bool cancelRequested() { return s_state == kCancelRequested; }
    static void requestCancel() { s_state = kCancelRequested; }

    // True when the user asked to stop: a cancel request is pending or Esc
    // was pressed since the last check (which then requests the cancel).
    // Called between blocks and between files.
    static bool shouldStop();

    // Where the Esc check reads from. The default takes the next queued
    // event from the console and discards any key that is not Esc, so keys
    // typed ahead during a long operation are dropped; scripted runs install
    // a check that leaves their queued answers alone.
    using EscapeCheck = bool (*)();
    static void setEscapeCheck(EscapeCheck check);
    static EscapeCheck escapeCheck();

private:
    static State s_state;
};

// Sets the state to running for a scope and restores the previous value.
class RunningOperation {
public:
    RunningOperation() : m_previous(OperationState::state()) {
        OperationState::set(OperationState::kRunning);
    }
    ~RunningOperation() { OperationState::set(m_previous); }
    RunningOperation(const RunningOperation&) = delete;
    RunningOperation& operator=(const RunningOperation&) = delete;

private:
    OperationState::State m_previous;
};
