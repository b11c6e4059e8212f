#pragma once
// Counts the heap allocations of a benchmark program, to hold hot paths to their no-allocation
// rule. Every bench/*.cpp is a program of its own; include this from that one file only, since it
// replaces the global allocation functions.
#include <atomic>
#include <cstdlib>
#include <new>

namespace BenchSupport {
inline std::atomic<long long> Allocations{0};
// Told of every allocation while set (AllocationTrace uses it to find where they come from).
inline void (*AllocationHook)(std::size_t size) = nullptr;
} // namespace BenchSupport

void* operator new(std::size_t size) {
  BenchSupport::Allocations.fetch_add(1, std::memory_order_relaxed);
  if (auto hook = BenchSupport::AllocationHook) hook(size);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The no-throw forms must come from the same heap, or a sanitizer sees mismatched pairs.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  BenchSupport::Allocations.fetch_add(1, std::memory_order_relaxed);
  if (auto hook = BenchSupport::AllocationHook) hook(size);
  return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
