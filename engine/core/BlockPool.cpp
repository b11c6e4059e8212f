#include "engine/core/BlockPool.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QUIVER_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QUIVER_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QUIVER_POISON(p, n) ((void)(p), (void)(n))
#define QUIVER_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace Engine {

namespace {

struct FreeBlock {
  FreeBlock* Next;
};

constexpr std::size_t ClassCount = BlockPool::MaxBlock / BlockPool::Granule;

std::size_t ClassOf(std::size_t bytes) { return (bytes + BlockPool::Granule - 1) / BlockPool::Granule - 1; }
std::size_t ClassBytes(std::size_t index) { return (index + 1) * BlockPool::Granule; }

struct FreeLists {
  FreeBlock* Heads[ClassCount] = {};
  std::size_t Count = 0;
  ~FreeLists();
};

// Set once this thread's lists are gone (at thread or program exit): blocks freed later by
// objects that outlive them go straight back to the system.
thread_local bool t_listsGone = false;
thread_local FreeLists t_lists;

FreeLists::~FreeLists() {
  for (std::size_t i = 0; i < ClassCount; ++i)
    while (FreeBlock* block = Heads[i]) {
      QUIVER_UNPOISON(block, ClassBytes(i));
      Heads[i] = block->Next;
      ::operator delete(block);
    }
  Count = 0;
  t_listsGone = true;
}

} // namespace

void* BlockPool::Allocate(std::size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (bytes > MaxBlock || t_listsGone) return ::operator new(bytes);
  const std::size_t index = ClassOf(bytes);
  FreeLists& lists = t_lists;
  if (FreeBlock* block = lists.Heads[index]) {
    QUIVER_UNPOISON(block, ClassBytes(index));
    lists.Heads[index] = block->Next;
    --lists.Count;
    return block;
  }
  return ::operator new(ClassBytes(index));
}

void BlockPool::Free(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (bytes == 0) bytes = 1;
  if (bytes > MaxBlock || t_listsGone) {
    ::operator delete(block);
    return;
  }
  const std::size_t index = ClassOf(bytes);
  FreeLists& lists = t_lists;
  auto* free = static_cast<FreeBlock*>(block);
  free->Next = lists.Heads[index];
  lists.Heads[index] = free;
  ++lists.Count;
  // A pooled object used after its release is caught by the address sanitizer as if freed.
  QUIVER_POISON(block, ClassBytes(index));
}

std::size_t BlockPool::FreeBlocks() { return t_listsGone ? 0 : t_lists.Count; }

} // namespace Engine
