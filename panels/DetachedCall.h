#pragma once

#include <functional>
#include <memory>
#include <string>

// Runs one call that may never return (a status or open call on a file
// system whose server has gone away) on a thread of its own. The caller waits
// only while `stop` says no; after that the thread finishes alone and its
// result is dropped. Whatever the call works on must be its own (captured by
// value or through a shared_ptr), since it may outlive the caller.
class DetachedCall {
public:
    // The call's result, or `stopped` when `stop` returned true first.
    static int run(std::function<int()> call, const std::function<bool()>& stop, int stopped);
    // The same, except that while an earlier call under the same key has not
    // returned, no new one starts and the result is `stopped` at once: a file
    // system that did not answer is not asked again on every redraw, and
    // stuck threads do not pile up.
    static int runOnce(const std::string& key, std::function<int()> call,
                       const std::function<bool()>& stop, int stopped);
    // runOnce for a call that fills a value: `out` is set only when the call
    // returned in time.
    template <class T>
    static int fetch(const std::string& key, std::function<int(T&)> call, T& out,
                     const std::function<bool()>& stop, int stopped) {
        auto slot = std::make_shared<T>();
        int result = runOnce(
            key, [slot, call = std::move(call)] { return call(*slot); }, stop, stopped);
        if (result != stopped) out = std::move(*slot);
        return result;
    }

    // A stop condition that holds once `milliseconds` have passed from now.
    static std::function<bool()> after(int milliseconds);
};
