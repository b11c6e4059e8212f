#pragma once
// A trigger volume near the player's head: an arrow flying through it plays one of the designer's
// whoosh clips, at random, where the arrow is.
#include "game/audio/ClipType.h"

#include "engine/core/Component.h"

#include <vector>

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Audio {

class ArrowWhooshHelper : public Engine::Behaviour {
public:
  ArrowWhooshHelper() = default;
  ArrowWhooshHelper(const ArrowWhooshHelper& other) : Behaviour(other), _clips(other._clips) {}

  // The registered kind whose carriers count as arrows.
  static constexpr const char* ArrowViewTypeName = "Views.ArrowView";

  const std::vector<ClipType>& Clips() const { return _clips; }
  void SetClips(std::vector<ClipType> clips) { _clips = std::move(clips); }

  void OnTriggerEnter(Engine::Collider* other) override;

  // True when the object carries a component of the arrow view kind.
  static bool CarriesArrowView(const Engine::GameObject* object);

  static void Reflect(Engine::TypeBuilder<ArrowWhooshHelper>& type);

private:
  std::vector<ClipType> _clips;
};

} // namespace Audio
