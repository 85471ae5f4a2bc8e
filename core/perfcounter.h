// A high-resolution counter and its frequency, as signed 64-bit counts.
#pragma once

#include <chrono>
#include <cstdint>

inline int64_t QueryPerformanceCounter()
{
    using clock = std::chrono::steady_clock;
    return static_cast<int64_t>(clock::now().time_since_epoch().count());
}

// Counts per second of QueryPerformanceCounter.
inline int64_t QueryPerformanceFrequency()
{
    using period = std::chrono::steady_clock::period;
    return static_cast<int64_t>(period::den / period::num);
}
