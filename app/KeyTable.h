#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

class MainLoop;

// Which command each key code (or menu code) runs. Every module that owns
// commands installs its handlers here at start-up (see the install functions
// of the *Commands classes), so a module that arrives later plugs its keys
// in without the main loop knowing it. A later install for the same code
// replaces the earlier one.
class KeyTable {
public:
    // `code` is the dispatched code, so one handler may serve several keys.
    using Handler = void (*)(MainLoop& loop, uint32_t code);

    void add(uint32_t code, Handler handler) { m_handlers[code] = handler; }
    void remove(uint32_t code) { m_handlers.erase(code); }
    Handler find(uint32_t code) const {
        auto it = m_handlers.find(code);
        return it == m_handlers.end() ? nullptr : it->second;
    }
    // Every code that has a handler, in ascending order.
    std::vector<uint32_t> codes() const {
        std::vector<uint32_t> out;
        for (const auto& [code, handler] : m_handlers)
            out.push_back(code);
        std::sort(out.begin(), out.end());
        return out;
    }
    // Runs the handler of `code`; false when the code has none.
    bool dispatch(MainLoop& loop, uint32_t code) const {
        Handler handler = find(code);
        if (!handler) return false;
        handler(loop, code);
        return true;
    }

private:
    std::unordered_map<uint32_t, Handler> m_handlers;
};
