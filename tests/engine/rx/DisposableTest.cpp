/*
 * Checks the contract of a dispose handle and of a group of them by counting, in `runs` or `late`,
 * how often a captured action is called. Copies of a handle share one disposed state, so the
 * action belongs to the group of copies and not to one object.
 */
#include "engine/rx/Disposable.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(Disposable, RunsItsActionOnceAcrossCopiesAndRepeatedDisposal) {
  int runs = 0;
  Disposable handle([&] { ++runs; });
  Disposable copy = handle;
  EXPECT_FALSE(copy.IsDisposed());
  handle.Dispose();
  handle.Dispose();
  copy.Dispose();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(copy.IsDisposed());
}

TEST(Disposable, ActionMayDisposeItsOwnHandle) {
  int runs = 0;
  Disposable handle;
  // The action captures the variable, not its value, so when it runs `handle` is already the
  // handle being disposed. The nested Dispose must return without calling the action again.
  handle = Disposable([&] {
    ++runs;
    handle.Dispose();
  });
  handle.Dispose();
  EXPECT_EQ(runs, 1);
}

TEST(Disposable, EmptyHandleIsHarmless) {
  Disposable empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_TRUE(empty.IsDisposed());
  empty.Dispose();
  empty.Dispose();
}

TEST(CompositeDisposable, DisposesAllAndAnythingAddedLater) {
  int runs = 0;
  CompositeDisposable composite;
  composite.Add(Disposable([&] { ++runs; }));
  Disposable([&] { ++runs; }).AddTo(composite);
  composite.Dispose();
  EXPECT_EQ(runs, 2);
  // A disposed composite disposes a newcomer at once, which takes `runs` from 2 to 3.
  composite.Add(Disposable([&] { ++runs; }));
  EXPECT_EQ(runs, 3);
  composite.Dispose();
  EXPECT_EQ(runs, 3);
}

TEST(CompositeDisposable, ClearDisposesButStaysOpenAndDestructorEndsTheRest) {
  int runs = 0;
  {
    CompositeDisposable composite;
    composite.Add(Disposable([&] { ++runs; }));
    // Clear leaves the composite open, so the next item waits for the destructor.
    composite.Clear();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(composite.Count(), 0);
    composite.Add(Disposable([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(composite.Count(), 1);
  }
  EXPECT_EQ(runs, 2);
}

TEST(CompositeDisposable, ItemMayAddToTheCompositeWhileItIsDisposed) {
  CompositeDisposable composite;
  int late = 0;
  composite.Add(Disposable([&] { composite.Add(Disposable([&] { ++late; })); }));
  composite.Dispose();
  EXPECT_EQ(late, 1);
}
