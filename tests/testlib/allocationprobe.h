#pragma once

#include <cstddef>
#include <cstdlib>

// The largest single block of memory asked for on this thread while an
// `AllocationProbe` lives: malloc, calloc and realloc of the test program are
// replaced by glibc's own, noting each size. Include this header in one file
// of a test program only (it defines those functions). Under the address
// sanitizer, which owns the allocator, nothing is noted: `available()` says
// so, and the test skips.
#if defined(__SANITIZE_ADDRESS__)
#define PM_ALLOCATION_PROBE 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PM_ALLOCATION_PROBE 0
#endif
#endif
#ifndef PM_ALLOCATION_PROBE
#define PM_ALLOCATION_PROBE 1
#endif

namespace AllocationProbeState {
inline thread_local bool active = false;
inline thread_local std::size_t largest = 0;
inline void note(std::size_t n)
{
    if (active && n > largest)
        largest = n;
}
} // namespace AllocationProbeState

#if PM_ALLOCATION_PROBE
extern "C" {
void *__libc_malloc(std::size_t size) noexcept;
void *__libc_calloc(std::size_t count, std::size_t size) noexcept;
void *__libc_realloc(void *block, std::size_t size) noexcept;

void *malloc(std::size_t size) noexcept
{
    AllocationProbeState::note(size);
    return __libc_malloc(size);
}
void *calloc(std::size_t count, std::size_t size) noexcept
{
    AllocationProbeState::note(count * size);
    return __libc_calloc(count, size);
}
void *realloc(void *block, std::size_t size) noexcept
{
    AllocationProbeState::note(size);
    return __libc_realloc(block, size);
}
}
#endif

class AllocationProbe
{
public:
    AllocationProbe()
    {
        AllocationProbeState::largest = 0;
        AllocationProbeState::active = true;
    }
    ~AllocationProbe() { AllocationProbeState::active = false; }
    AllocationProbe(const AllocationProbe &) = delete;
    AllocationProbe &operator=(const AllocationProbe &) = delete;

    // The largest block asked for so far, in bytes.
    std::size_t largest() const { return AllocationProbeState::largest; }
    static constexpr bool available() { return PM_ALLOCATION_PROBE != 0; }
};
