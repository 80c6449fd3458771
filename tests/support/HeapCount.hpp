#pragma once

/// Counts the heap allocations (malloc, calloc, realloc, aligned forms; operator new and
/// SDL's allocator both end in them) the current thread makes while it is alive. Frees
/// are not subtracted: a buffer made and dropped in the same frame still counts.
/// Unavailable under the address sanitizer, which owns the allocator.
class HeapCount {
public:
    HeapCount();
    ~HeapCount();
    HeapCount(const HeapCount&) = delete;
    HeapCount& operator=(const HeapCount&) = delete;

    [[nodiscard]] long long allocations() const { return m_count; }
    [[nodiscard]] static bool available();

private:
    long long m_count = 0;
    long long* m_outer;
};
