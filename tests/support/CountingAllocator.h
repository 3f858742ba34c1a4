#pragma once
// Counts heap allocations. Include it from exactly one source file of a
// test program: it replaces that program's global operator new and delete
// with ones that forward to malloc and free and, while `counting` is on, add
// one to `allocations` per allocation (a second inclusion fails to link).
#include <atomic>
#include <cstdlib>
#include <new>

namespace counted_heap {
inline std::atomic<bool> counting{false};
inline std::atomic<long> allocations{0};
}  // namespace counted_heap

void* operator new(std::size_t size) {
  if (counted_heap::counting.load(std::memory_order_relaxed)) {
    counted_heap::allocations.fetch_add(1, std::memory_order_relaxed);
  }
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
// GCC sees the free() of memory that came out of operator new once both are
// inlined, and does not know this operator new is the malloc above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop
