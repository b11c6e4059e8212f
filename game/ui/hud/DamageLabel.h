#pragma once
// A damage number that pops up where a hit landed, rises 50 canvas units and fades out over
// _fadeSpeed seconds of game time. One is reused per unit label: every hit restarts the rise from
// its own hit point and the fade from full white, so a hit during a fade is seen as well.
#include "game/core/Side.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace Engine {
class RectTransform;
class Text;
} // namespace Engine

namespace UI {

class DamageLabel : public Engine::Behaviour {
public:
  DamageLabel() = default;
  DamageLabel(const DamageLabel& other)
      : Behaviour(other), _damageText(other._damageText), _fadeSpeed(other._fadeSpeed) {}

  static constexpr const char* ResourcePath = "UI/DamageView";
  // Height above the hit point of the point that decides whether the number is behind the camera.
  static constexpr float Offset = 3.0f;
  static constexpr float RiseAmount = 50.0f;
  // Canvas units below the safe area's top edge that a number keeps clear of: the top bar (120)
  // and half a number's height.
  static constexpr float TopBarClearance = 160.0f;

  // Designer values.
  Engine::Ref<Engine::Text> _damageText;
  // The seconds of the fade and of the rise.
  float _fadeSpeed = 0.8f;

  void Init(float damage, const Engine::Vector3& damagePosition);
  void SetColorScheme(Models::Side side);

  float MoveAmount() const { return _damageMoveAmount; }
  bool IsPlaying() const { return _playing; }
  const Engine::Vector3& SpawnPoint() const { return _spawnPoint; }

  void LateUpdate() override;

private:
  void Place();

  Engine::Ref<Engine::RectTransform> _rect;
  Engine::Vector3 _behindPoint{0.0f};
  Engine::Vector3 _spawnPoint{0.0f};
  float _damageMoveAmount = 0.0f;
  float _elapsed = 0.0f;
  bool _playing = false;
};

} // namespace UI
