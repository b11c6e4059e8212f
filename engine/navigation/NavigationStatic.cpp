/*
 * Collects the world triangles that the navigation bake uses as its input. CollectGeometry walks
 * the scene for markers that count and descends from each through AppendSources, which asks
 * suitable components to append to the shared vertex and index lists. One set of visited sources
 * spans the whole walk, so overlapping markers do not add a shape twice.
 */
#include "engine/navigation/NavigationStatic.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticGeometry.h"

#include <unordered_set>

QUIVER_TYPE(Engine::NavigationStatic, "Engine.NavigationStatic") {
  type.Base<Engine::Behaviour>();
  type.Field("IncludeChildren", &Engine::NavigationStatic::IncludeChildren);
}

namespace Engine {

namespace {

// The bake runs before the scene's objects awake, so the marker's own enabled flag and the
// objects' active flags decide, not the awake state.
bool Counts(const NavigationStatic* marker) {
  const GameObject* go = marker->GetGameObject();
  return go && marker->IsEnabledSelf() && !marker->IsBeingDestroyed() && go->ActiveInHierarchy();
}

void AppendSources(const GameObject* go, bool includeChildren, std::unordered_set<const void*>& seen,
                   std::vector<Vector3>& vertices, std::vector<int>& indices) {
  for (const auto& component : go->Components()) {
    if (!component->IsEnabledSelf() || component->IsBeingDestroyed()) continue;
    const auto* source = dynamic_cast<const IStaticGeometrySource*>(component.get());
    // The insertion is also the duplicate test. If a parent and its child both carry markers, the
    // child's collider is reached twice but appended once.
    if (!source || !seen.insert(source).second) continue;
    source->AppendWorldTriangles(vertices, indices);
  }
  if (!includeChildren) return;
  for (size_t i = 0; i < go->ChildCount(); ++i) {
    const GameObject* child = go->Child(i);
    // An inactive child cuts off its whole subtree, even where objects below it are active
    // themselves.
    if (child->ActiveSelf()) AppendSources(child, true, seen, vertices, indices);
  }
}

} // namespace

// Does not check whether the marker itself counts, so a disabled marker still reports its geometry
// here.
void NavigationStatic::AppendGeometry(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
  std::unordered_set<const void*> seen;
  if (GetGameObject()) AppendSources(GetGameObject(), IncludeChildren, seen, vertices, indices);
}

void NavigationStatic::CollectGeometry(Scene& scene, std::vector<Vector3>& vertices, std::vector<int>& indices) {
  std::unordered_set<const void*> seen;
  scene.ForEachComponent([&](Component* c) {
    auto* marker = dynamic_cast<NavigationStatic*>(c);
    if (marker && Counts(marker)) AppendSources(marker->GetGameObject(), marker->IncludeChildren, seen, vertices, indices);
  });
}

bool NavigationStatic::SceneHasAny(Scene& scene) {
  bool any = false;
  scene.ForEachComponent([&](Component* c) {
    // The callback cannot end the walk, so once a marker is found the remaining components are
    // merely skipped.
    if (!any)
      if (auto* marker = dynamic_cast<NavigationStatic*>(c)) any = Counts(marker);
  });
  return any;
}

} // namespace Engine
