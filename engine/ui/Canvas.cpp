/*
 * Keeps the list of enabled canvases, works out how many screen pixels one canvas unit covers, and
 * combines the group settings that apply to a widget. Canvases add and remove themselves in
 * OnEnable and OnDisable. Scale questions climb to the topmost canvas and use the scaler on that
 * object, while group questions climb from the widget itself.
 */
#include "engine/ui/Canvas.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Application.h"
#include "engine/device/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

QUIVER_TYPE(Engine::Canvas, "Engine.Canvas") {
  type.Base<Engine::Behaviour>();
  type.Field("SortingOrder", &Engine::Canvas::SortingOrder);
  type.Field("OverrideSorting", &Engine::Canvas::OverrideSorting);
}

QUIVER_ENUM(Engine::UiScaleMode, "Engine.UiScaleMode",
            {"ConstantPixelSize", Engine::UiScaleMode::ConstantPixelSize},
            {"ScaleWithScreenSize", Engine::UiScaleMode::ScaleWithScreenSize});

QUIVER_TYPE(Engine::CanvasScaler, "Engine.CanvasScaler") {
  type.Base<Engine::Behaviour>();
  type.Field("ScaleMode", &Engine::CanvasScaler::ScaleMode);
  type.Field("ReferenceResolution", &Engine::CanvasScaler::ReferenceResolution);
  type.Field("MatchWidthOrHeight", &Engine::CanvasScaler::MatchWidthOrHeight);
  type.Field("ConstantScaleFactor", &Engine::CanvasScaler::ConstantScaleFactor);
}

QUIVER_TYPE(Engine::CanvasGroup, "Engine.CanvasGroup") {
  type.Base<Engine::Behaviour>();
  type.Field("Alpha", &Engine::CanvasGroup::Alpha);
  type.Field("Interactable", &Engine::CanvasGroup::Interactable);
  type.Field("BlocksRaycasts", &Engine::CanvasGroup::BlocksRaycasts);
  type.Field("IgnoreParentGroups", &Engine::CanvasGroup::IgnoreParentGroups);
}

namespace Engine {

namespace {
std::vector<Canvas*>& EnabledList() {
  static std::vector<Canvas*> list;
  return list;
}
// Runs during static initialisation; the hook empties the list so that no canvas pointer outlives
// an application reset.
const bool s_reset = [] {
  Application::RegisterResetHook([] { EnabledList().clear(); });
  return true;
}();
} // namespace

bool Canvas::IsRootCanvas() const {
  for (const GameObject* go = GetGameObject()->ParentObject(); go; go = go->ParentObject())
    if (go->GetComponent<Canvas>()) return false;
  return true;
}

// Overwrites the result at each canvas on the way up, so the topmost one wins, whether or not it
// is enabled.
Canvas* Canvas::RootCanvas() {
  Canvas* root = this;
  for (const GameObject* go = GetGameObject()->ParentObject(); go; go = go->ParentObject())
    if (auto* c = go->GetComponent<Canvas>()) root = c;
  return root;
}

float Canvas::ScaleFactor() const {
  const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
  const auto* scaler = root->GetComponent<CanvasScaler>();
  // A disabled scaler counts as none.
  if (!scaler || !scaler->Enabled()) return 1.0f;
  return scaler->ComputeScaleFactor(static_cast<float>(Screen::Width()),
                                    static_cast<float>(Screen::Height()));
}

RectTransform* Canvas::GetRectTransform() const { return GetComponent<RectTransform>(); }

void Canvas::Start() { RectTransform::Require(GetGameObject()); }

void Canvas::OnEnable() { EnabledList().push_back(this); }
void Canvas::OnDisable() { std::erase(EnabledList(), this); }
const std::vector<Canvas*>& Canvas::AllEnabled() { return EnabledList(); }

// A 3840 x 1080 screen with a 1920 x 1080 reference has log ratios 1 and 0, so match 0 gives 2,
// match 1 gives 1 and match 0.5 gives about 1.41. Sizes that are zero or negative have no usable
// logarithm and give 1.
float CanvasScaler::ScaleRatio(float screenWidth, float screenHeight, Vector2 reference, float match) {
  if (reference.x <= 0 || reference.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1.0f;
  // Blending the logarithms keeps the factor symmetric: doubling one axis and halving the other
  // at match 0.5 leaves it at 1.
  const float logWidth = std::log2(screenWidth / reference.x);
  const float logHeight = std::log2(screenHeight / reference.y);
  return std::exp2(logWidth + (logHeight - logWidth) * std::clamp(match, 0.0f, 1.0f));
}

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const {
  float factor = ScaleMode == UiScaleMode::ConstantPixelSize
                     ? ConstantScaleFactor
                     : ScaleRatio(screenWidth, screenHeight, ReferenceResolution, MatchWidthOrHeight);
  // Keeps the factor positive: a zero, negative or NaN factor becomes 0.0001.
  return factor > 1e-4f ? factor : 1e-4f;
}

// Adds one group below the state gathered so far. It does not look at whether the group is
// enabled, so the caller must.
GroupState GroupState::With(const CanvasGroup& g) const {
  if (g.IgnoreParentGroups) return {g.Alpha, g.Interactable, g.BlocksRaycasts};
  return {Alpha * g.Alpha, Interactable && g.Interactable, BlocksRaycasts && g.BlocksRaycasts};
}

GroupState GroupState::Of(const GameObject* go) {
  // Collected bottom-up, so a group that ignores its parents ends the walk.
  float alpha = 1.0f;
  bool interactable = true, blocks = true;
  for (; go; go = go->ParentObject()) {
    const auto* g = go->GetComponent<CanvasGroup>();
    // A disabled group has no effect at all, so its IgnoreParentGroups does not stop the walk
    // either.
    if (!g || !g->Enabled()) continue;
    // Two nested groups of 0.5 give 0.25. Multiplying bottom-up gives the same product as
    // top-down, and one false flag anywhere on the path is enough to turn the result false.
    alpha *= g->Alpha;
    interactable = interactable && g->Interactable;
    blocks = blocks && g->BlocksRaycasts;
    if (g->IgnoreParentGroups) break;
  }
  return {alpha, interactable, blocks};
}

} // namespace Engine
