#pragma once

#include <functional>

// Runs one call that may never return (a status or open call on a file
// system whose server has gone away) on a thread of its own. The caller waits
// only while `stop` says no; after that the thread finishes alone and its
// result is dropped.
class DetachedCall {
public:
    // The call's result, or `stopped` when `stop` returned true first.
    static int run(std::function<int()> call, const std::function<bool()>& stop, int stopped);
};
