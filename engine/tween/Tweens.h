#pragma once
// Factories for tweens and sequences; each new one is added to TweenManager::Main() and first
// plays on its next update. Transform and widget shortcuts are built on To().
#include "engine/core/BlockPool.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

#include <functional>
#include <memory>
#include <type_traits>

namespace Engine::Tweens {

// Tweens whatever the getter reads to `end` through the setter: float, vectors, quaternions
// (spherical), colours, or any type with a `TweenValue`. T comes from `end`, so lambdas work:
//   Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.5f);
template <class T>
TweenHandle To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
               T end, float duration) {
  // Pooled: tweens start and end all through play.
  auto tween = MakePooled<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
  TweenManager::Main().Add(tween);
  return tween;
}

// Any float through a setter, from `from` to `to` (relative: to `from + to`).
TweenHandle ToFloat(std::function<void(float)> setter, float from, float to, float duration);

// An empty sequence to fill with Append / Join / AppendInterval before its first update.
std::shared_ptr<Sequence> NewSequence();

} // namespace Engine::Tweens
