// The allocation-free building blocks of hot paths: callables kept in place (timers, frame
// callbacks, disposal actions) and pooled blocks for shared objects made and dropped during play.
#include "engine/core/BlockPool.h"
#include "engine/core/InlineFunction.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

using Engine::BlockPool;
using Engine::InlineAction;
using Engine::InlineFunction;

TEST(InlineFunctionTest, SmallCallablesLiveInPlaceLargeOnesOnTheHeapAndBothRun) {
  auto token = std::make_shared<int>(41);
  auto small = [token](int add) { return *token + add; };
  std::array<char, 200> ballast{};
  ballast[0] = 1;
  auto large = [token, ballast](int add) { return *token + add + ballast[0]; };
  using Function = InlineFunction<int(int)>;
  EXPECT_TRUE(Function::StoresInline<decltype(small)>());
  EXPECT_FALSE(Function::StoresInline<decltype(large)>());

  for (bool inPlace : {true, false}) {
    SCOPED_TRACE(inPlace ? "in place" : "on the heap");
    {
      Function f = inPlace ? Function(small) : Function(large);
      EXPECT_EQ(f(1), inPlace ? 42 : 43);
      EXPECT_EQ(token.use_count(), 4); // token, the two lambdas, the held copy
      Function moved = std::move(f);
      EXPECT_FALSE(f);
      ASSERT_TRUE(moved);
      EXPECT_EQ(moved(2), inPlace ? 43 : 44);
      EXPECT_EQ(token.use_count(), 4) << "a move copies nothing";
      Function assigned;
      assigned = std::move(moved);
      EXPECT_EQ(assigned(0), inPlace ? 41 : 42);
      assigned = nullptr;
      EXPECT_FALSE(assigned);
      EXPECT_EQ(token.use_count(), 3) << "dropping the callable releases its captures";
    }
    EXPECT_EQ(token.use_count(), 3);
  }
}

TEST(InlineFunctionTest, EmptySourcesGiveEmptyHoldersAndCallingOneThrows) {
  EXPECT_FALSE(InlineAction(std::function<void()>()));
  void (*none)() = nullptr;
  EXPECT_FALSE(InlineAction(none));
  EXPECT_FALSE(InlineAction(nullptr));
  EXPECT_THROW(InlineAction()(), std::bad_function_call);
  // A std::function with a target keeps it.
  int calls = 0;
  InlineAction wrapped(std::function<void()>([&calls] { ++calls; }));
  ASSERT_TRUE(wrapped);
  wrapped();
  EXPECT_EQ(calls, 1);
}

TEST(InlineFunctionTest, AMutableLambdaKeepsItsStateBetweenCalls) {
  InlineFunction<int()> counter([n = 0]() mutable { return ++n; });
  counter();
  counter();
  EXPECT_EQ(counter(), 3);
}

struct Probe {
  explicit Probe(int value, int* destroyed) : Value(value), Destroyed(destroyed) {}
  ~Probe() { ++*Destroyed; }
  int Value;
  int* Destroyed;
};

struct SelfAware : std::enable_shared_from_this<SelfAware> {
  int Value = 7;
};

TEST(BlockPoolTest, AFreedBlockIsHandedOutAgainForItsSizeOnly) {
  void* a = BlockPool::Allocate(40);
  const std::size_t resting = BlockPool::FreeBlocks();
  BlockPool::Free(a, 40);
  EXPECT_EQ(BlockPool::FreeBlocks(), resting + 1);
  void* other = BlockPool::Allocate(200); // another size class (which may grow by a batch)
  EXPECT_NE(other, a);
  const std::size_t withOther = BlockPool::FreeBlocks();
  EXPECT_GE(withOther, resting);
  void* again = BlockPool::Allocate(48); // 40 and 48 share a class
  EXPECT_EQ(again, a);
  EXPECT_EQ(BlockPool::FreeBlocks(), withOther - 1);
  BlockPool::Free(again, 48);
  BlockPool::Free(other, 200);
  // Past the largest class blocks come from and go back to the system.
  const std::size_t before = BlockPool::FreeBlocks();
  void* big = BlockPool::Allocate(BlockPool::MaxBlock + 1);
  BlockPool::Free(big, BlockPool::MaxBlock + 1);
  EXPECT_EQ(BlockPool::FreeBlocks(), before);
}

TEST(BlockPoolTest, PooledObjectsAreBuiltAndDestroyedLikeMadeSharedOnes) {
  int destroyed = 0;
  std::weak_ptr<Probe> watch;
  const void* first = nullptr;
  {
    auto probe = Engine::MakePooled<Probe>(5, &destroyed);
    watch = probe;
    first = probe.get();
    EXPECT_EQ(probe->Value, 5);
  }
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(watch.expired());
  // A weak handle keeps the block (it holds the count too): nothing new moves in under it.
  auto held = Engine::MakePooled<Probe>(8, &destroyed);
  EXPECT_NE(static_cast<const void*>(held.get()), first);
  EXPECT_TRUE(watch.expired()) << "a weak handle to the old object must not see a new one";
  held.reset();
  watch.reset();
  // Once the last handle lets go, the next one of the type takes the old block and starts from
  // its own constructor.
  auto next = Engine::MakePooled<Probe>(9, &destroyed);
  EXPECT_EQ(static_cast<const void*>(next.get()), first);
  EXPECT_EQ(next->Value, 9);
  next.reset();
  EXPECT_EQ(destroyed, 3);

  auto self = Engine::MakePooled<SelfAware>();
  EXPECT_EQ(self->shared_from_this(), self);
  EXPECT_EQ(self->Value, 7);
}

} // namespace
