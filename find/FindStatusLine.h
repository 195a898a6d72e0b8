#pragma once

#include "dialogs/DialogElement.h"
#include "foundation/Mutex.h"
#include "foundation/Westring.h"

#include <cstdint>

// The status row of the find dialog: "Searching:" (blinking) and the
// directory being searched while a search runs, then "Search Complete:" or
// "Search Stopped:" with the count and total size of the results.
//
// Threads: the search and blink threads change the state, the dialog's
// thread draws it; the state has its own lock. Drawing happens under the
// dialog's lock (Dialog::sendEvent with kRefresh from other threads).
class FindStatusLine : public DialogElement {
public:
    FindStatusLine(Dialog* dialog, int x, int y, int width);

    int typeId() const override { return kStaticText; }
    bool handleEvent(const DialogEvent& event) override;
    void draw() override;

    void searching(const Westring& directory);
    void toggleBlink();
    void finished(bool stopped, int count, uint64_t bytes);
    void clear();

    // The row as it stands.
    Westring text();
    // N matches use S bytes, or the form for one match.
    static Westring summary(int count, uint64_t bytes);

private:
    enum class State { kIdle, kSearching, kComplete, kStopped };
    int m_width;
    Mutex m_lock;
    State m_state = State::kIdle;
    Westring m_directory;
    bool m_labelShown = true;
    int m_count = 0;
    uint64_t m_bytes = 0;
};
