#pragma once
// Recycles small heap blocks by size class: a block given back is handed out again to the next
// request of the same class, so objects that play makes and drops all the time (timer and sound
// handles, tweens) stop reaching the system allocator once a level is warm. Each thread keeps its
// own free lists; a block freed on another thread joins that thread's lists. `MakePooled` is
// std::make_shared with the object and its control block in one such block.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace Engine {

class BlockPool {
public:
  static constexpr std::size_t Granule = 16;
  static constexpr std::size_t MaxBlock = 512;

  // At least `bytes` aligned to the default new alignment; larger requests go to operator new.
  static void* Allocate(std::size_t bytes);
  // `bytes` must be the size given to Allocate.
  static void Free(void* block, std::size_t bytes) noexcept;
  // Blocks resting in this thread's free lists.
  static std::size_t FreeBlocks();
};

template <class T> class PoolAllocator {
public:
  using value_type = T;
  PoolAllocator() noexcept = default;
  template <class U> PoolAllocator(const PoolAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
      return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
    else
      return static_cast<T*>(BlockPool::Allocate(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
      ::operator delete(p, std::align_val_t(alignof(T)));
    else
      BlockPool::Free(p, n * sizeof(T));
  }
  template <class U> bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
};

template <class T, class... Args> std::shared_ptr<T> MakePooled(Args&&... args) {
  return std::allocate_shared<T>(PoolAllocator<T>(), std::forward<Args>(args)...);
}

} // namespace Engine
