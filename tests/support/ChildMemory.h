#pragma once

#include <functional>

namespace test {

// Runs `work` in a child process and returns the most memory it held (its
// peak resident size, in bytes), or -1 when it did not end normally.
long long peakMemoryOf(const std::function<void()>& work);

} // namespace test
