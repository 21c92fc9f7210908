// The program's operator new and delete, counting every allocation. Linked
// only into the tests that measure allocations.

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "support/Allocations.h"

namespace {
std::atomic<long> allocations{0};
std::atomic<long long> live{0};
std::atomic<long long> peak{0};

void held(void* p) {
    const long long now = live += (long long)malloc_usable_size(p);
    for (long long was = peak.load(); now > was && !peak.compare_exchange_weak(was, now);) {
    }
}

void released(void* p) {
    if (p) live -= (long long)malloc_usable_size(p);
}
}  // namespace

long testsupport::allocationCount() { return allocations.load(); }
long long testsupport::liveBytes() { return live.load(); }
long long testsupport::peakBytes() { return peak.load(); }
void testsupport::resetPeakBytes() { peak = live.load(); }

// The replacements pair malloc with free; the compiler cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) {
        held(p);
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept {
    released(p);
    std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
#pragma GCC diagnostic pop
