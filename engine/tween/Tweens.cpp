/*
 * Builds a float tween whose getter returns a captured constant, and an empty sequence registered
 * with the main manager.
 */
#include "engine/tween/Tweens.h"

namespace Engine::Tweens {

TweenHandle ToFloat(std::function<void(float)> setter, float from, float to, float duration) {
  return To<float>([from] { return from; }, std::move(setter), to, duration);
}

std::shared_ptr<Sequence> NewSequence() {
  auto sequence = std::make_shared<Sequence>();
  TweenManager::Main().Add(sequence);
  return sequence;
}

} // namespace Engine::Tweens
