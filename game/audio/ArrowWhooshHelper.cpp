/*
 * Tests whatever enters the trigger for a component of the arrow view type, looked up by name in
 * the type registry, and on a match has the AudioManager play one random clip at the entering
 * collider's position.
 */
#include "game/audio/ArrowWhooshHelper.h"

#include "game/audio/AudioManager.h"

#include "engine/assets/Reflect.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"

#include <typeinfo>

QUIVER_TYPE(Audio::ArrowWhooshHelper, "Audio.ArrowWhooshHelper") { Audio::ArrowWhooshHelper::Reflect(type); }

namespace Audio {

void ArrowWhooshHelper::Reflect(Engine::TypeBuilder<ArrowWhooshHelper>& type) {
  type.Base<Engine::Behaviour>();
  type.Field("_clips", &ArrowWhooshHelper::_clips);
}

bool ArrowWhooshHelper::CarriesArrowView(const Engine::GameObject* object) {
  // Found by its registered name, so that the sound side needs nothing of the arrow's view.
  const Engine::TypeInfo* arrowView = Engine::TypeRegistry::Find(ArrowViewTypeName);
  if (!object || !arrowView) return false;
  for (const auto& component : object->Components()) {
    if (component->IsBeingDestroyed()) continue;
    const Engine::Component& c = *component;
    // typeid on a reference gives the component's actual class, so IsA can also accept classes
    // derived from the arrow view.
    const Engine::TypeInfo* info = Engine::TypeRegistry::Find(std::type_index(typeid(c)));
    if (info && info->IsA(arrowView->Type)) return true;
  }
  return false;
}

void ArrowWhooshHelper::OnTriggerEnter(Engine::Collider* other) {
  if (_clips.empty() || !other || !CarriesArrowView(other->GetGameObject())) return;
  AudioManager* manager = AudioManager::Instance();
  if (!manager) return;
  // The index relies on the upper bound being left out, so three clips give 0, 1 or 2; an empty
  // list has already returned above.
  const int pick = Engine::Random::Range(0, static_cast<int>(_clips.size()));
  manager->Play3DAudio(_clips[static_cast<std::size_t>(pick)], other->GetTransform()->Position(), 1.0f);
}

} // namespace Audio
