#include "game/world/Door.h"

#include "game/audio/AudioManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace ViewHelpers {

void Door::OpenDoor() {
  Engine::Transform* leaf = _doorTransform ? _doorTransform.Get() : GetTransform();
  if (auto* audio = Audio::AudioManager::Instance())
    audio->Play3DAudio(Audio::ClipType::DoorOpenClose, leaf->Position(), 1.0f);
  // Open, hold, close as two tweens of the leaf's local rotation (the shortest way round); the
  // closing one reads where the leaf is when it starts.
  auto swing = [leaf](const Engine::Quaternion& to, float delay) {
    Engine::TweenHandle tween = Engine::Tweens::To<Engine::Quaternion>(
        [leaf] { return leaf->LocalRotation(); }, [leaf](Engine::Quaternion q) { leaf->SetLocalRotation(q); },
        to, SwingSeconds);
    tween->SetDelay(delay);
    Engine::Tweens::Bind(tween, *leaf);
  };
  swing(Engine::Quat::Euler(0.0f, OpenAngle, 0.0f), 0.0f);
  swing(Engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f), SwingSeconds + HoldSeconds);
}

} // namespace ViewHelpers

QUIVER_TYPE(ViewHelpers::Door, "ViewHelpers.Door") {
  type.Base<Engine::Behaviour>();
  type.Field("_doorTransform", &ViewHelpers::Door::_doorTransform);
  type.Field("SpawnPoint", &ViewHelpers::Door::SpawnPoint);
  type.Field("MovePoint", &ViewHelpers::Door::MovePoint);
}
