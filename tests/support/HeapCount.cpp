/*
 * Wraps glibc's allocation functions so that each call first bumps the counter t_counter points at
 * on the calling thread. HeapCount objects nest: the constructor installs its own counter and the
 * destructor puts the previous one back, so an inner object keeps its allocations from the outer
 * one. They must therefore end in reverse order, on the thread that made them.
 */
#include "support/HeapCount.hpp"

#include <cerrno>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define FT_HEAP_COUNT 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || \
    __has_feature(thread_sanitizer)
#define FT_HEAP_COUNT 0
#endif
#endif
#ifndef FT_HEAP_COUNT
#define FT_HEAP_COUNT 1
#endif

namespace {
thread_local long long* t_counter = nullptr;
}  // namespace

#if FT_HEAP_COUNT
// glibc lets a program interpose the C allocator and keeps the real one reachable.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);

static inline void countOne() {
    // Null means that no HeapCount is alive on this thread, and the allocation goes uncounted.
    if (t_counter) ++*t_counter;
}
void* malloc(std::size_t n) {
    countOne();
    return __libc_malloc(n);
}
void* calloc(std::size_t a, std::size_t b) {
    countOne();
    return __libc_calloc(a, b);
}
void* realloc(void* p, std::size_t n) {
    countOne();
    return __libc_realloc(p, n);
}
void* memalign(std::size_t a, std::size_t n) {
    countOne();
    return __libc_memalign(a, n);
}
void* aligned_alloc(std::size_t a, std::size_t n) {
    countOne();
    return __libc_memalign(a, n);
}
int posix_memalign(void** out, std::size_t a, std::size_t n) {
    countOne();
    *out = __libc_memalign(a, n);
    return *out ? 0 : ENOMEM;
}
}
#endif

HeapCount::HeapCount() : m_outer(t_counter) { t_counter = &m_count; }

HeapCount::~HeapCount() { t_counter = m_outer; }

bool HeapCount::available() { return FT_HEAP_COUNT != 0; }
