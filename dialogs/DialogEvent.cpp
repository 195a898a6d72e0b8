#include "dialogs/DialogEvent.h"

#include <chrono>

#include "console/CConsole.h"

namespace {

// Dialog kinds for the mouse record's kinds 0-7; 0 marks the right drag,
// which dialogs do not use.
constexpr int kPointerKinds[8] = {
    DialogEvent::kLeftPress,    DialogEvent::kRightPress,
    DialogEvent::kLeftDrag,     0,
    DialogEvent::kDoubleClick,  DialogEvent::kLeftRelease,
    DialogEvent::kRightRelease, DialogEvent::kWheel,
};

using Clock = std::chrono::steady_clock;

} // namespace

void (*DialogEvent::modifiersChanged)() = nullptr;

DialogEvent DialogEvent::read(int timeout) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout);
    for (;;) {
        int wait = timeout;
        if (timeout >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            wait = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        }
        MouseEvent mouse;
        const uint32_t code = getKey(&mouse, wait);
        DialogEvent event;
        if (code == kbModifierChange) {
            if (modifiersChanged) modifiersChanged();
            continue;
        }
        if (code == kbPointer) {
            const int kind = mouse.kind >= 0 && mouse.kind < 8 ? kPointerKinds[mouse.kind] : 0;
            if (kind == 0) continue;
            event.kind = kind;
            event.code = static_cast<uint32_t>(static_cast<int32_t>(mouse.wheel));
            event.column = mouse.column;
            event.row = mouse.row;
            return event;
        }
        if (code != 0) {
            event.kind = kKey;
            event.code = code;
            return event;
        }
        // 0 is a time-out, or a pointer event the key reader cannot describe
        // (a middle click): only the first ends the wait.
        if (timeout >= 0 && Clock::now() >= deadline) return event;
        if (timeout >= 0 && wait == 0) return event;
    }
}
