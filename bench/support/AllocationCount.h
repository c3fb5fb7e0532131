#pragma once
// Counts every heap allocation of the program, Eigen's and operator new's
// alike, by standing in for the C allocator's entry points. Include it in one
// source file of a benchmark program only.
#include <atomic>
#include <cstddef>

namespace bench {
inline std::atomic<long> allocationCount{0};
} // namespace bench

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* malloc(size_t n) {
    bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
}
