#pragma once
// Finds where the heap allocations of a stretch of code come from: while started it records the
// call stack of every allocation (into fixed storage, so recording allocates nothing), groups
// equal stacks and prints the most frequent ones with their frames as "module(+offset)", which
// `addr2line -f -C -e module offset` turns into function names. For hunting allocation sources by
// hand, not for timing: a recorded allocation costs a stack walk.
#include "AllocationCounter.h"

#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace BenchSupport {

// One distinct call stack and how often it allocated.
struct AllocationStack {
  void* Return[16];
  int Frames = 0;
  long long Count = 0;
  std::size_t Bytes = 0;
  long long TotalBytes = 0;
};

class AllocationTrace {
public:
  static constexpr int Depth = static_cast<int>(std::size(AllocationStack{}.Return));
  static constexpr int MaxStacks = 1024;

  static void Start() {
    void* warm[2];
    ::backtrace(warm, 2); // loads the unwinder now, not inside the first recorded allocation
    AllocationHook = &Record;
  }
  static void Stop() { AllocationHook = nullptr; }

  // The `top` most frequent stacks (or those that took the most bytes), the frame `skip` frames
  // above the allocation first.
  static void Print(std::FILE* out, int top, int skip = 2, bool byBytes = false) {
    Stop();
    Stack* order[MaxStacks];
    for (int i = 0; i < s_used; ++i) order[i] = &s_stacks[i];
    std::sort(order, order + s_used, [byBytes](const Stack* a, const Stack* b) {
      return byBytes ? a->TotalBytes > b->TotalBytes : a->Count > b->Count;
    });
    std::fprintf(out, "allocation stacks: %d distinct, %lld not recorded (table full)\n", s_used, s_dropped);
    for (int i = 0; i < std::min(top, s_used); ++i) {
      const Stack& stack = *order[i];
      std::fprintf(out, "-- %lld allocations, %zu bytes each (last), %lld bytes in all\n", stack.Count,
                   stack.Bytes, stack.TotalBytes);
      const int from = std::min(skip, stack.Frames);
      char** names = ::backtrace_symbols(stack.Return + from, stack.Frames - from);
      for (int f = 0; names && f < stack.Frames - from; ++f) std::fprintf(out, "   %s\n", names[f]);
      std::free(names);
    }
  }

private:
  using Stack = AllocationStack;

  static void Record(std::size_t size) {
    static thread_local bool inside = false;
    if (inside) return;
    inside = true;
    void* frames[Depth];
    const int count = ::backtrace(frames, Depth);
    Stack* found = nullptr;
    for (int i = 0; i < s_used && !found; ++i)
      if (s_stacks[i].Frames == count && std::equal(frames, frames + count, s_stacks[i].Return))
        found = &s_stacks[i];
    if (!found && s_used < MaxStacks) {
      found = &s_stacks[s_used++];
      std::copy(frames, frames + count, found->Return);
      found->Frames = count;
    }
    if (found) {
      ++found->Count;
      found->Bytes = size;
      found->TotalBytes += static_cast<long long>(size);
    } else {
      ++s_dropped;
    }
    inside = false;
  }

  static inline Stack s_stacks[MaxStacks];
  static inline int s_used = 0;
  static inline long long s_dropped = 0;
};

} // namespace BenchSupport
