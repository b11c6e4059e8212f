/*
 * Plays every tween that has no parent sequence once per frame and drops the ones that are done.
 * Additions wait in a second vector until the next update begins, so the playing vector does not
 * grow while callbacks run inside the loop. Killed tweens stay stored until an update sweeps them
 * out, which is why the other methods work on flags rather than on vector membership.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <algorithm>

namespace Engine {

TweenManager& TweenManager::Main() {
  static TweenManager main;
  return main;
}

void TweenManager::Add(TweenHandle tween) {
  if (!tween) return;
  _incoming.push_back(std::move(tween));
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
  // A nested update would append to and erase from the vector the outer loop is indexing.
  if (_updating) {
    Log::Error("TweenManager::Update called from inside a tween callback; ignored");
    return;
  }
  _updating = true;
  // Both vectors keep their capacity, so a steady frame allocates nothing.
  for (TweenHandle& tween : _incoming) _playing.push_back(std::move(tween));
  _incoming.clear();

  const size_t count = _playing.size();
  for (size_t i = 0; i < count; ++i) {
    Tween* tween = _playing[i].get();
    if (tween->_killed || tween->_parent) continue;
    tween->Advance(tween->_realTime ? unscaledDeltaTime : deltaTime);
  }

  // Dead tweens and those taken into a sequence leave; the rest keep their creation order.
  auto gone = [](const TweenHandle& t) { return t->_killed || t->_parent; };
  _playing.erase(std::remove_if(_playing.begin(), _playing.end(), gone), _playing.end());
  _updating = false;
}

void TweenManager::KillAll(bool complete) {
  // Snapshot the sizes: tweens created by OnComplete callbacks here survive.
  const size_t playing = _playing.size();
  const size_t incoming = _incoming.size();
  for (size_t i = 0; i < playing; ++i)
    if (!_playing[i]->_parent) _playing[i]->Kill(complete);
  // Indexed access matters here: an OnComplete callback that adds a tween may reallocate this
  // vector.
  for (size_t i = 0; i < incoming; ++i)
    if (!_incoming[i]->_parent) _incoming[i]->Kill(complete);
}

int TweenManager::KillTarget(const Object& target, bool complete) { return KillTarget(target.Life(), complete); }

int TweenManager::KillTarget(const std::shared_ptr<ObjectLife>& target, bool complete) {
  // KillBound is used below instead of Kill because a sequence can live on and lose just its bound
  // parts, so one entry may add more than one to the count.
  if (!target) return 0;
  int killed = 0;
  const size_t playing = _playing.size();
  const size_t incoming = _incoming.size();
  for (size_t i = 0; i < playing; ++i)
    if (!_playing[i]->_parent) killed += _playing[i]->KillBound(target.get(), complete);
  for (size_t i = 0; i < incoming; ++i)
    if (!_incoming[i]->_parent) killed += _incoming[i]->KillBound(target.get(), complete);
  return killed;
}

int TweenManager::Count() const {
  auto live = [](const TweenHandle& t) { return !t->_killed && !t->_parent; };
  return static_cast<int>(std::count_if(_playing.begin(), _playing.end(), live) +
                          std::count_if(_incoming.begin(), _incoming.end(), live));
}

} // namespace Engine
