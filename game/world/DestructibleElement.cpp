#include "game/world/DestructibleElement.h"

#include "game/combat/items/Arrow.h"
#include "game/effects/BurnEffect.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <array>

namespace ViewHelpers {

using Game::Pooling::PoolableType;

BlastNote& BlastNote::Last() {
  static BlastNote note;
  return note;
}

const DamageMaskItem* DestructibleElement::FindEntry(PoolableType arrow) const {
  // Table order decides between duplicates: with HeavyArrow listed as 10 and again as 30, the
  // result is the 10. The returned pointer leads into DamageMaskItems and must not be kept across
  // a change to that vector.
  for (const auto& item : DamageMaskItems)
    if (item.Arrow == arrow) return &item;
  return nullptr;
}

void DestructibleElement::TakeDamage(const Engine::Vector3& position, const Items::Arrow* arrow,
                                     const std::shared_ptr<Models::Entity>& owner) {
  if (!arrow) return;
  const DamageMaskItem* item = FindEntry(arrow->PoolableType);
  if (!item) return;
  // An entry with Damage 0 still counts as listed, so it is reported too and can still start a
  // burn below.
  OnDamage.OnNext(DamageReport{static_cast<float>(item->Damage), position, owner, ScoreMultiplier});
  if (arrow->PoolableType == PoolableType::FireArrow) {
    auto burn = std::make_shared<Game::Effects::BurnEffect>(Game::Effects::BurnEffect::FireArrowDamage,
                                                            Game::Effects::BurnEffect::FireArrowScoreMult,
                                                            Game::Effects::BurnEffect::FireArrowDuration);
    OnAddEffect.OnNext(EffectReport{std::move(burn), owner});
  }
}

namespace {
// Never freed: heads in the template store outlive the program's other statics at exit.
std::vector<FollowDestructibleElement*>& Heads() {
  static auto* heads = new std::vector<FollowDestructibleElement*>();
  return *heads;
}

// A head's place in the order of a scene search (Engine::FindObjectsOfType): the running scene,
// the root among its roots, the child at every level down, then the component on its object. None
// when the search would not find it (an inactive or dying object on the way, a scene not running).
constexpr size_t MaxDepth = 30;
struct Place {
  std::array<int, MaxDepth + 4> Steps{};
  size_t Count = 0;
  FollowDestructibleElement* Head = nullptr;
  bool operator<(const Place& other) const {
    return std::lexicographical_compare(Steps.begin(), Steps.begin() + static_cast<std::ptrdiff_t>(Count),
                                        other.Steps.begin(),
                                        other.Steps.begin() + static_cast<std::ptrdiff_t>(other.Count));
  }
};

int IndexOf(const auto& list, const auto* item) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == item) return static_cast<int>(i);
  return -1;
}

// False when the search would not find the head; `deep` set when the head hangs deeper than a
// place holds (the caller searches the scene then).
bool PlaceOf(FollowDestructibleElement* head, Place& place, bool& deep) {
  if (head->IsBeingDestroyed()) return false;
  const Engine::GameObject* object = head->GetGameObject();
  const auto& components = object->Components();
  int component = -1;
  for (size_t i = 0; i < components.size(); ++i)
    if (components[i].get() == head) component = static_cast<int>(i);
  std::array<int, MaxDepth + 4> upwards{};
  size_t count = 0;
  // The object's own components come before its children's: -1 sorts before every child.
  upwards[count++] = component;
  upwards[count++] = -1;
  const Engine::Transform* t = object->GetTransform();
  for (; t; t = t->Parent()) {
    const Engine::GameObject* go = t->GetGameObject();
    if (go->IsBeingDestroyed() || !go->ActiveSelf()) return false;
    if (count > MaxDepth) {
      deep = true;
      return false;
    }
    const Engine::Transform* parent = t->Parent();
    if (!parent) break;
    upwards[count++] = IndexOf(parent->Children(), t);
  }
  const Engine::Scene* scene = t ? t->GetGameObject()->GetScene() : nullptr;
  if (!scene) return false;
  const int root = IndexOf(scene->Roots(), t);
  const int running = IndexOf(Engine::SceneManager::RunningScenes(), scene);
  if (root < 0 || running < 0) return false;
  upwards[count++] = root;
  upwards[count++] = running;
  place.Count = count;
  for (size_t i = 0; i < count; ++i) place.Steps[i] = upwards[count - 1 - i];
  place.Head = head;
  return true;
}
} // namespace

FollowDestructibleElement::FollowDestructibleElement() { Heads().push_back(this); }
FollowDestructibleElement::FollowDestructibleElement(const FollowDestructibleElement& other)
    : DestructibleElement(other) {
  Heads().push_back(this);
}
FollowDestructibleElement::~FollowDestructibleElement() { std::erase(Heads(), this); }

void FollowDestructibleElement::FindActive(std::vector<FollowDestructibleElement*>& out) {
  out.clear();
  static std::vector<Place> places;
  places.clear();
  Place place;
  bool deep = false;
  for (FollowDestructibleElement* head : Heads())
    if (PlaceOf(head, place, deep)) places.push_back(place);
  if (deep) {
    out = Engine::FindObjectsOfType<FollowDestructibleElement>();
    return;
  }
  std::sort(places.begin(), places.end());
  for (const Place& p : places) out.push_back(p.Head);
}

} // namespace ViewHelpers

QUIVER_TYPE(ViewHelpers::DamageMaskItem, "ViewHelpers.DamageMaskItem") {
  type.Field("Arrow", &ViewHelpers::DamageMaskItem::Arrow);
  type.Field("Damage", &ViewHelpers::DamageMaskItem::Damage);
}
QUIVER_TYPE(ViewHelpers::DestructibleElement, "ViewHelpers.DestructibleElement") {
  type.Base<Engine::Behaviour>();
  type.Field("DamageMaskItems", &ViewHelpers::DestructibleElement::DamageMaskItems);
  type.Field("ScoreMultiplier", &ViewHelpers::DestructibleElement::ScoreMultiplier);
}
QUIVER_TYPE(ViewHelpers::FollowDestructibleElement, "ViewHelpers.FollowDestructibleElement") {
  type.Base<ViewHelpers::DestructibleElement>();
}
