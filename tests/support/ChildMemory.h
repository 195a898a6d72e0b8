#pragma once

#include <functional>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VARNEL_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VARNEL_TEST_SANITIZED 1
#endif
#endif

namespace test {

// A sanitizer's shadow memory makes a peak size say nothing of the code.
#ifdef VARNEL_TEST_SANITIZED
constexpr bool kMemoryMeasurable = false;
#else
constexpr bool kMemoryMeasurable = true;
#endif

// Runs `work` in a child process and returns the most memory it held (its
// peak resident size, in bytes), or -1 when it did not end normally.
long long peakMemoryOf(const std::function<void()>& work);

} // namespace test
