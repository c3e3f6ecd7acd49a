// The counting allocation hook shared by every benchmark in the executable.
#include "AllocCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
// Process-wide and never reset, so a caller measures a stretch of code by subtracting an earlier
// reading from a later one.
std::atomic<uint64_t> gAllocations{0};

// Counts the request before trying it, so one that fails is counted too. Relaxed ordering is
// enough because the number guards no other data.
void* countedAlloc(std::size_t n, std::size_t align) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which the check below would take for running out of memory.
  if (n == 0) n = 1;
  // aligned_alloc is given a size that is a multiple of the alignment: 20 bytes at alignment 32
  // become (20 + 31) / 32 * 32 = 32. An alignment of 0, from the plain forms, goes to malloc.
  void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (n + align - 1) / align * align)
                                              : std::malloc(n);
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace

uint64_t bench::AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t n) { return countedAlloc(n, 0); }
void* operator new[](std::size_t n) { return countedAlloc(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) { return countedAlloc(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return countedAlloc(n, static_cast<std::size_t>(a)); }
// The nothrow forms must report failure as null, so the exception stops here.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return countedAlloc(n, 0);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return countedAlloc(n, 0);
  } catch (...) {
    return nullptr;
  }
}
// Memory from malloc and from aligned_alloc is both released by free, so each form of delete can
// ignore the size and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
