#pragma once
// Plays every live tween once per frame (step 9 of the frame). Tweens created during an update
// first play on the next one; dead tweens are dropped at the end of an update.
#include "engine/tween/Tween.h"

#include <memory>
#include <vector>

namespace Engine {

class Object;
struct ObjectLife;

class TweenManager {
public:
  // The one the frame updates and the `Tweens` factories add to.
  static TweenManager& Main();

  TweenManager() = default;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  void Add(TweenHandle tween);
  // Scaled delta for game-time tweens, unscaled for real-time ones.
  void Update(float deltaTime, float unscaledDeltaTime);
  void KillAll(bool complete = false);
  // Kills the tweens bound to the object (including parts of sequences); returns how many died.
  int KillTarget(const Object& target, bool complete = false);
  int KillTarget(const std::shared_ptr<ObjectLife>& target, bool complete = false);
  // Live tweens outside sequences, including those waiting for their first update.
  int Count() const;

private:
  std::vector<TweenHandle> _playing;
  std::vector<TweenHandle> _incoming; // added since the last update began
  bool _updating = false;
};

} // namespace Engine
