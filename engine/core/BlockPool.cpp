#include "engine/core/BlockPool.h"

#include <algorithm>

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

constexpr std::size_t MinBatch = 8;

std::size_t ClassOf(std::size_t bytes) { return (bytes + BlockPool::Granule - 1) / BlockPool::Granule - 1; }
std::size_t ClassBytes(std::size_t index) { return (index + 1) * BlockPool::Granule; }

struct FreeLists {
  FreeBlock* Heads[ClassCount] = {};
  // Blocks of each class this thread has taken from the system, so a class that runs dry grows
  // in proportion to its use.
  std::size_t Made[ClassCount] = {};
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
  // A class that runs dry grows by a batch (half of what it has made so far, at least MinBatch)
  // rather than by one block, so a level whose use creeps up to a new peak now and then
  // (handles of timers and sounds, a few more in a busy moment) reaches it early and once, not
  // with a single block in many later frames. Each block stays its own allocation, so it may be
  // given back to the system wherever it is freed.
  const std::size_t bytesOf = ClassBytes(index);
  const std::size_t batch = std::max<std::size_t>(MinBatch, lists.Made[index] / 2);
  for (std::size_t i = 1; i < batch; ++i) {
    auto* spare = static_cast<FreeBlock*>(::operator new(bytesOf));
    spare->Next = lists.Heads[index];
    lists.Heads[index] = spare;
    ++lists.Count;
    QUIVER_POISON(spare, bytesOf);
  }
  lists.Made[index] += batch;
  return ::operator new(bytesOf);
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
