/*
 * Keeps the physics settings and forwards the static calls to the current physics scene. Settings
 * are read from the project asset on first use, and may then be changed at run time until a reset
 * makes the next use read them again. Queries and steps never create a scene: without one they
 * report no hits or do nothing. At program start the code also registers the fixed physics step
 * and the reset hook, so nothing has to call it explicitly.
 */
#include "engine/physics/Physics.h"

#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <nlohmann/json.hpp>

#include <array>

namespace Engine {

namespace {
// One instance lives for the whole program; Loaded tells whether it reflects the asset or must be
// read again.
struct Settings {
  bool Loaded = false;
  Vector3 Gravity{0.0f, -9.81f, 0.0f};
  // Bit b of row a: layers a and b do not collide.
  std::array<uint32_t, Layers::Count> Ignore{};
  bool AutoSync = false;
};

// Keeps row and bit numbers inside the matrix: a layer out of range, such as -1, counts as layer
// 0.
int LayerIndex(int layer) { return layer >= 0 && layer < Layers::Count ? layer : 0; }

// Writes both rows so the matrix stays symmetric and the order of the layers does not matter:
// ignoring 1 and 3 sets bit 3 of row 1 and bit 1 of row 3.
void SetIgnore(Settings& s, int a, int b, bool ignore) {
  a = LayerIndex(a);
  b = LayerIndex(b);
  if (ignore) {
    s.Ignore[a] |= 1u << b;
    s.Ignore[b] |= 1u << a;
  } else {
    s.Ignore[a] &= ~(1u << b);
    s.Ignore[b] &= ~(1u << a);
  }
}

// Accepts a layer by name or by whole number. Other kinds of value keep the starting -1, and
// whatever ends up out of range is logged and returned as -1, so the caller can drop the pair
// instead of falling back to layer 0.
int ReadLayer(const nlohmann::json& value, const std::string& path) {
  int layer = -1;
  if (value.is_string())
    layer = Layers::NameToLayer(value.get<std::string>());
  else if (value.is_number_integer())
    layer = value.get<int>();
  if (layer < 0 || layer >= Layers::Count)
    Log::Error("{}: physics.ignore names an unknown layer {}", path, JsonExcerpt(value));
  return layer < 0 || layer >= Layers::Count ? -1 : layer;
}

// The "physics" block of the project settings asset.
void Load(Settings& s) {
  // Starting from defaults wipes run-time changes and earlier ignore pairs. Loaded is set before
  // the early returns below, so a missing or broken asset is not read again on each access.
  s = Settings();
  s.Loaded = true;
  auto text = Resources::Load<TextAsset>("ProjectSettings", false);
  if (!text) return;
  nlohmann::json doc;
  std::string error;
  if (!ParseJsonText(text->Text, doc, error) || !doc.is_object()) return; // the layer table reports it
  auto block = doc.find("physics");
  if (block == doc.end()) return;
  if (!block->is_object()) {
    Log::Error("{}: \"physics\" must be an object", text->Path);
    return;
  }
  if (auto g = block->find("gravity"); g != block->end()) {
    // Gravity is taken whole or not at all: one bad component keeps the default vector.
    if (g->is_array() && g->size() == 3 && (*g)[0].is_number() && (*g)[1].is_number() && (*g)[2].is_number())
      s.Gravity = Vector3((*g)[0].get<float>(), (*g)[1].get<float>(), (*g)[2].get<float>());
    else
      Log::Error("{}: physics.gravity must be three numbers", text->Path);
  }
  if (auto ignore = block->find("ignore"); ignore != block->end()) {
    if (!ignore->is_array()) {
      Log::Error("{}: physics.ignore must be a list of layer pairs", text->Path);
      return;
    }
    for (const auto& pair : *ignore) {
      if (!pair.is_array() || pair.size() != 2) {
        Log::Error("{}: physics.ignore entry {} is not a pair of layers", text->Path, JsonExcerpt(pair));
        continue;
      }
      // Both layers are read before either is tested, so a pair with two unknown layers logs both.
      const int a = ReadLayer(pair[0], text->Path), b = ReadLayer(pair[1], text->Path);
      if (a >= 0 && b >= 0) SetIgnore(s, a, b, true);
    }
  }
}

// Access goes through here so that the asset is read only when a setting is first needed, or first
// needed after a reset.
Settings& S() {
  static Settings settings;
  if (!settings.Loaded) Load(settings);
  return settings;
}

// The variable exists so that its initialiser runs at program start and does the registering.
[[maybe_unused]] const bool s_registered = [] {
  Application::RegisterSystem(FramePhase::PhysicsStep, 0, [] {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->Step(Time::FixedDeltaTime());
  });
  // Dropping the scene and clearing Loaded belong together: the next run starts with no old
  // colliders and with gravity, ignore pairs and the sync switch back at their starting values.
  Application::RegisterResetHook([] {
    PhysicsWorld::Drop();
    S().Loaded = false;
  });
  return true;
}();
} // namespace

Vector3 Physics::Gravity() { return S().Gravity; }
void Physics::SetGravity(const Vector3& gravity) { S().Gravity = gravity; }

// On a miss, `hit` keeps whatever the caller had in it, so read it only after a true result.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world && world->Raycast(origin, direction, maxDistance, layerMask,
                                 triggers == QueryTriggerInteraction::Collide, &hit);
}

// The null result pointer makes the scene skip filling in hit details.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world && world->Raycast(origin, direction, maxDistance, layerMask,
                                 triggers == QueryTriggerInteraction::Collide, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  RaycastAll(origin, direction, hits, maxDistance, layerMask, triggers);
  return hits;
}

int Physics::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& results,
                        float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
  // Cleared here as well as in the scene, so a reused buffer holds no old hits when there is no
  // scene.
  results.clear();
  PhysicsWorld* world = PhysicsWorld::Current();
  return world ? world->RaycastAll(origin, direction, maxDistance, layerMask,
                                   triggers == QueryTriggerInteraction::Collide, results)
               : 0;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> found;
  OverlapSphere(center, radius, found, layerMask, triggers);
  return found;
}

int Physics::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                           uint32_t layerMask, QueryTriggerInteraction triggers) {
  results.clear();
  PhysicsWorld* world = PhysicsWorld::Current();
  return world ? world->OverlapSphere(center, radius, layerMask, triggers == QueryTriggerInteraction::Collide,
                                      results)
               : 0;
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Sync();
}

bool Physics::AutoSyncTransforms() { return S().AutoSync; }
void Physics::SetAutoSyncTransforms(bool on) { S().AutoSync = on; }

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  SetIgnore(S(), layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  // Shifts row A down by layer B and keeps the lowest bit: a row with only bit 3 set gives 1 for
  // layer 3 and 0 for the others.
  return (S().Ignore[LayerIndex(layerA)] >> LayerIndex(layerB)) & 1u;
}

void Physics::Simulate(float step) {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Step(step);
}

int Physics::BodyCount() {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world ? world->BodyCount() : 0;
}

Transform* RaycastHit::GetTransform() const { return Collider ? Collider->GetTransform() : nullptr; }

} // namespace Engine
