/*
 * Flattens the canvases into one list of graphics in drawing order, which is read forwards to draw
 * and backwards to find what a point hits. Refresh picks the canvases that start a batch, sorts
 * them and walks each one's objects, handing the matrix, rectangle, group state and clip down from
 * parent to child. Raycast and BuildDrawList each call Refresh first, so they see the current
 * tree, and each call replaces the contents of the list that Items returns.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMeshBuilder.h"

#include <algorithm>
#include <array>

namespace Engine {

namespace {
struct State {
  std::vector<UiSystem::Item> Items;
  std::vector<Canvas*> Batches;
};
// Created on first use, so it does not depend on the order in which static objects are
// initialised.
State& S() {
  static State state;
  return state;
}

// The variable exists for its initialiser, which registers both callbacks. The reset hook empties
// the lists so that they keep no pointers to widgets from before the reset.
const bool s_registered = [] {
  Application::RegisterResetHook([] {
    S().Items.clear();
    S().Batches.clear();
  });
  UiOverlay::AddProvider([](UiDrawList& list, int w, int h) { UiSystem::BuildDrawList(list, w, h); });
  return true;
}();

// The widget-related components of one object, found in one pass over its components.
struct Node {
  RectTransform* Rect = nullptr;
  Canvas* OwnCanvas = nullptr;
  CanvasGroup* Group = nullptr;
  LayoutGroup* Layout = nullptr;
  RectMask* Mask = nullptr;
  // Graphics past the fourth on one object are ignored by Scan, so they are neither drawn nor hit.
  std::array<Graphic*, 4> Graphics{};
  int GraphicCount = 0;
};

// If an object has several components of one of the other kinds, the last one counts.
void Scan(const GameObject* go, Node& n) {
  const auto& components = go->Components();
  for (size_t i = 1; i < components.size(); ++i) { // 0 is the Transform
    Component* c = components[i].get();
    if (c->IsBeingDestroyed()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c)) {
      if (n.GraphicCount < static_cast<int>(n.Graphics.size())) n.Graphics[n.GraphicCount++] = g;
    } else if (auto* r = dynamic_cast<RectTransform*>(c)) {
      n.Rect = r;
    } else if (auto* canvas = dynamic_cast<Canvas*>(c)) {
      n.OwnCanvas = canvas;
    } else if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
      n.Group = group;
    } else if (auto* layout = dynamic_cast<LayoutGroup*>(c)) {
      n.Layout = layout;
    } else if (auto* mask = dynamic_cast<RectMask*>(c)) {
      n.Mask = mask;
    }
  }
}

// The screen rectangle graphics are cut to; `Active` false means nothing cuts them.
struct ClipState {
  bool Active = false;
  Rect Area;
};

// Rectangles that do not meet give a size of zero, never a negative one: x ranges 0 to 10 and 20
// to 30 give width 0. BuildDrawList skips such clips.
Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// The upright box around the four mapped corners. A rotated mask therefore cuts to this larger
// box, not to its own tilted edges.
Rect ScreenBounds(const UiMatrix& toScreen, const Rect& r) {
  const Vector2 corners[4] = {toScreen.Apply({r.xMin(), r.yMin()}), toScreen.Apply({r.xMin(), r.yMax()}),
                              toScreen.Apply({r.xMax(), r.yMax()}), toScreen.Apply({r.xMax(), r.yMin()})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vector2& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Depth first, with an object's own graphics added before its children's, so children draw on top.
// The groups and clip arguments are copies, so changes here reach the subtree but not the
// siblings.
void Walk(Transform* t, const UiMatrix& parentToScreen, const Rect& parentRect, GroupState groups,
          Canvas* owner, bool batchRoot, ClipState clip = {}) {
  GameObject* go = t->GetGameObject();
  if (!go->ActiveSelf() || go->IsBeingDestroyed()) return;
  Node n;
  Scan(go, n);
  // A nested canvas that overrides sorting is left out because Refresh walks it as its own batch;
  // a disabled one hides its whole subtree. The batchRoot test keeps a batch from rejecting its
  // own starting canvas.
  if (n.OwnCanvas && !batchRoot && (!n.OwnCanvas->Enabled() || n.OwnCanvas->OverrideSorting)) return;
  if (n.Group && n.Group->Enabled()) groups = groups.With(*n.Group);

  Rect rect;
  if (n.Rect) {
    // Only a root canvas takes its rectangle from the screen. An overriding nested canvas also
    // starts a batch but is still laid out in its parent's rectangle.
    const bool screenDriven = batchRoot && n.OwnCanvas == owner && owner->IsRootCanvas();
    rect = screenDriven ? n.Rect->RefreshForScreen(*owner) : n.Rect->Refresh(parentRect);
    if (n.Layout && n.Layout->Enabled()) n.Layout->Arrange(*n.Rect, rect);
  }
  const UiMatrix toScreen =
      parentToScreen * UiMatrix::FromLocalPose(t->LocalPosition(), t->LocalRotation(), t->LocalScale());

  auto& items = S().Items;
  for (int i = 0; i < n.GraphicCount; ++i) {
    Graphic* g = n.Graphics[i];
    if (g->Enabled())
      items.push_back(UiSystem::Item{g, owner, toScreen, rect, groups.Alpha, groups.BlocksRaycasts,
                                     clip.Active, clip.Area});
  }
  // A mask cuts its children, not its own graphic (the viewport's frame stays whole).
  if (n.Mask && n.Mask->Enabled() && n.Rect) {
    const Rect bounds = ScreenBounds(toScreen, rect);
    // Nested masks can only narrow the area: an inner mask never shows what an outer one cuts.
    clip.Area = clip.Active ? Intersect(clip.Area, bounds) : bounds;
    clip.Active = true;
  }
  for (Transform* child : t->Children()) Walk(child, toScreen, rect, groups, owner, false, clip);
}

// Scenes that are not running give -1, so their canvases sort before the others of equal sorting
// order.
int SceneOrder(const Scene* scene) {
  const auto& running = SceneManager::RunningScenes();
  auto it = std::find(running.begin(), running.end(), scene);
  return it == running.end() ? -1 : static_cast<int>(it - running.begin());
}

// Sibling indices from the scene root down; deeper than the array is treated as equal.
int HierarchyPath(const Transform* t, std::array<int, 48>& path) {
  int depth = 0;
  for (const Transform* p = t; p; p = p->Parent()) ++depth;
  const int count = std::min(depth, static_cast<int>(path.size()));
  // Climbing from the object to the root visits the path backwards, so it is filled from the end.
  // For paths deeper than 48 the entries nearest the root are kept.
  int i = depth - 1;
  for (const Transform* p = t; p; p = p->Parent(), --i) {
    int index = 0;
    if (p->Parent()) {
      index = p->SiblingIndex();
    } else if (const Scene* scene = p->GetGameObject()->GetScene()) {
      const auto& roots = scene->Roots();
      index = static_cast<int>(std::find(roots.begin(), roots.end(), p) - roots.begin());
    }
    if (i < count) path[i] = index;
  }
  return count;
}

// Scene order decides first, then the paths: {0,2} comes before {0,2,1}, which comes before {0,3}.
// A parent canvas thus draws before the canvases inside it.
bool HierarchyBefore(const Canvas* a, const Canvas* b) {
  const int sa = SceneOrder(a->GetGameObject()->GetScene()), sb = SceneOrder(b->GetGameObject()->GetScene());
  if (sa != sb) return sa < sb;
  std::array<int, 48> pa{}, pb{};
  const int na = HierarchyPath(a->GetTransform(), pa), nb = HierarchyPath(b->GetTransform(), pb);
  return std::lexicographical_compare(pa.begin(), pa.begin() + na, pb.begin(), pb.begin() + nb);
}

// Starts at the parent because Refresh takes its candidates from the enabled canvases.
bool AncestorCanvasesEnabled(const GameObject* go) {
  for (const GameObject* p = go->ParentObject(); p; p = p->ParentObject())
    if (const auto* c = p->GetComponent<Canvas>(); c && !c->Enabled()) return false;
  return true;
}
} // namespace

void UiSystem::Refresh() {
  State& s = S();
  s.Items.clear();
  s.Batches.clear();
  for (Canvas* c : Canvas::AllEnabled()) {
    if (c->IsBeingDestroyed() || c->GetGameObject()->IsBeingDestroyed()) continue;
    // An overriding canvas is not reached through its parents' walk, so a disabled canvas above it
    // must be checked for here.
    if (c->IsRootCanvas() || (c->OverrideSorting && AncestorCanvasesEnabled(c->GetGameObject())))
      s.Batches.push_back(c);
  }
  // Insertion sort: a handful of canvases, and no scratch memory as std::stable_sort would take.
  auto before = [](const Canvas* a, const Canvas* b) {
    if (a->SortingOrder != b->SortingOrder) return a->SortingOrder < b->SortingOrder;
    return HierarchyBefore(a, b);
  };
  // Swaps only when strictly before, so canvases that compare equal keep their order.
  for (size_t i = 1; i < s.Batches.size(); ++i)
    for (size_t j = i; j > 0 && before(s.Batches[j], s.Batches[j - 1]); --j)
      std::swap(s.Batches[j], s.Batches[j - 1]);
  for (Canvas* c : s.Batches) {
    Transform* t = c->GetTransform();
    const Transform* parent = t->Parent();
    const GameObject* parentObject = parent ? parent->GetGameObject() : nullptr;
    // A nested batch starts in the middle of the tree, so the matrix, rectangle and group state
    // its parents would have handed down are gathered here. No clip is passed, so masks above it
    // do not cut it.
    const UiMatrix parentToScreen = UiMatrix::WorldOf(parent);
    Rect parentRect;
    if (parentObject)
      if (const auto* r = parentObject->GetComponent<RectTransform>()) parentRect = r->LocalRect();
    Walk(t, parentToScreen, parentRect, parentObject ? GroupState::Of(parentObject) : GroupState{}, c, true);
  }
}

const std::vector<UiSystem::Item>& UiSystem::Items() { return S().Items; }

Graphic* UiSystem::Raycast(Vector2 screenPoint) {
  Refresh();
  const auto& items = S().Items;
  // The last item is drawn on top, so the search runs from the end and the first hit wins.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->BlocksRaycasts || !it->Target->RaycastTarget || it->Target->IsBeingDestroyed()) continue;
    if (it->Clipped && !it->Clip.Contains(screenPoint)) continue;
    UiMatrix inverse;
    // A graphic scaled to nothing has no inverse and cannot be hit. For the rest, the point is
    // moved into local space, so rotated graphics are tested against their own rectangle.
    if (!it->ToScreen.Inverse(inverse)) continue;
    if (it->Target->HitTest(inverse.Apply(screenPoint), it->LocalRect)) return it->Target;
  }
  return nullptr;
}

void UiSystem::BuildDrawList(UiDrawList& list, int targetWidth, int targetHeight) {
  Refresh();
  // Items are in screen pixels and the target may differ in size: drawing a 1920 wide screen into
  // 960 gives a factor of 0.5, so x 200 becomes 100.
  const UiMatrix toTarget = UiMatrix::Scaling({static_cast<float>(targetWidth) / Screen::Width(),
                                               static_cast<float>(targetHeight) / Screen::Height()});
  UiMeshBuilder mesh(list);
  for (const Item& item : S().Items) {
    // Fully transparent graphics are skipped for drawing only; Raycast does not look at alpha.
    if (item.Target->DrawColor().a * item.Alpha <= 0.0f) continue;
    if (item.Clipped && (item.Clip.width <= 0.0f || item.Clip.height <= 0.0f)) continue;
    mesh.Begin(toTarget * item.ToScreen, item.Alpha);
    if (item.Clipped) {
      const Vector2 lo = toTarget.Apply({item.Clip.xMin(), item.Clip.yMin()});
      const Vector2 hi = toTarget.Apply({item.Clip.xMax(), item.Clip.yMax()});
      mesh.SetClip(true, Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y));
    } else {
      // The builder keeps its clip between widgets, so it has to be switched off explicitly after
      // a clipped one.
      mesh.SetClip(false, Rect());
    }
    item.Target->PopulateMesh(mesh, item.LocalRect);
  }
  FontAtlas::FlushAll();
}

} // namespace Engine
