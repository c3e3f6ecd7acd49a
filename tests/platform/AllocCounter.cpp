/*
 * Replaces the global operator new and delete of the program it is linked into, so that
 * allocations can be counted while a switch is on. Memory comes from malloc and goes back through
 * free.
 */
#include "AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Both are constant-initialised, so they are ready for allocations made by other static
// initialisers before main, and atomic because allocations may come from several threads.
std::atomic<bool> armed{false};
std::atomic<long> count{0};
}  // namespace

namespace alloc_counter {
void start() {
  // Reset before arming; the other order could wipe out an allocation counted in between.
  count = 0;
  armed = true;
}
long stop() {
  armed = false;
  return count;
}
}  // namespace alloc_counter

// Every replaceable form, so that no allocation is made by one allocator and freed by another.
namespace {
void* counted(std::size_t n) {
  if (armed) ++count;
  // malloc(0) may return null, which the callers below would take for a failure, so zero bytes are
  // asked for as one.
  return std::malloc(n ? n : 1);
}
}  // namespace

void* operator new(std::size_t n) {
  if (void* p = counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
