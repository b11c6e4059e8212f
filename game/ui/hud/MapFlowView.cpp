/*
 * Shows the campaign map up to a given piece and reports back when the player moves on. Awake
 * lists the view, hooks up the next button and sizes the view to the screen. ShowMapPiece stores
 * the callback, switches the pieces on or off and starts the newest one's flight; the button later
 * closes the map and runs that callback. The list of awakened views holds plain pointers, so a
 * view must leave it before it dies.
 */
#include "game/ui/hud/MapFlowView.h"

#include "game/core/LevelDataErrors.h"
#include "game/services/ScreenManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace UI {

namespace {
std::vector<MapFlowView*>& AwakenedViews() {
  static std::vector<MapFlowView*> views;
  return views;
}
void Forget(MapFlowView* view) { std::erase(AwakenedViews(), view); }
} // namespace

const std::vector<MapFlowView*>& MapFlowView::Awakened() { return AwakenedViews(); }

MapFlowView::~MapFlowView() { Forget(this); }

void MapFlowView::Awake() {
  // Removing the view first keeps it in the list once, even if Awake runs again.
  Forget(this);
  AwakenedViews().push_back(this);
  if (Engine::Button* next = _nextButton.Get()) {
    Engine::Ref<MapFlowView> self(this);
    next->OnClick.AddListener([self] {
      if (!self) return;
      if (self->_mapParent) self->_mapParent->SetActive(false);
      // The callback may show the map again; it runs from a copy.
      std::function<void()> done = self->_onCompleted;
      if (done) done();
    });
  }
  auto* rect = GetComponent<Engine::RectTransform>();
  auto* scaler = Engine::FindObjectOfType<Engine::CanvasScaler>();
  if (rect && scaler) {
    const float width = static_cast<float>(Engine::Screen::Width());
    const float height = static_cast<float>(Engine::Screen::Height());
    const float r = Utils::ScreenManager::GetScaleRatio(width, height, scaler->ReferenceResolution,
                                                        scaler->MatchWidthOrHeight);
    if (r > 0.0f) {
      // Dividing by the scale ratio turns pixels into canvas units: 1440 pixels at a ratio of 1.5
      // give 1440 * 0.9 / 1.5 = 864 for both sides.
      const float side = width * ScreenToWidthRatio / r;
      rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, side);
      rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, side);
    }
  }
}

void MapFlowView::ShowMapPiece(int index, std::function<void()> onCompleted) {
  if (_mapParent) _mapParent->SetActive(true);
  _onCompleted = std::move(onCompleted);
  const int count = static_cast<int>(_mapPieces.size());
  // A bad index still leaves a usable map, as the callback is already stored for the button. With
  // 5 pieces, index 7 shows all five and -1 none; nothing flies.
  if (index < 0 || index >= count) {
    Game::Core::LevelDataErrors::Report("Map piece {} does not exist; the map has {} pieces", index, count);
    for (int i = 0; i < count; ++i)
      if (_mapPieces[i]) _mapPieces[i]->GetGameObject()->SetActive(i <= index);
    return;
  }
  for (const auto& piece : _mapPieces)
    if (piece) piece->GetGameObject()->SetActive(false);
  for (int i = 0; i <= index; ++i)
    if (_mapPieces[i]) _mapPieces[i]->GetGameObject()->SetActive(true);

  Engine::Image* piece = _mapPieces[index].Get();
  auto* pieceRect = piece ? piece->GetComponent<Engine::RectTransform>() : nullptr;
  // Finishing the previous flight must come before the end position is read below: the same piece
  // shown again in mid-flight would otherwise take its halfway point as its place.
  if (_fly) _fly->Complete();
  _fly.reset();
  if (!pieceRect || !_mapPiecesParent) return;
  const Engine::Vector2 end = pieceRect->AnchoredPosition();

  auto* rect = GetComponent<Engine::RectTransform>();
  Engine::Transform* parent = _mapPiecesParent->GetTransform();
  // Read only once, because the scale is overwritten below. A view 540 wide then gets half the
  // designed scale each time.
  if (!_scaleKnown) {
    _designedScale = parent->LocalScale();
    _scaleKnown = true;
  }
  const float width = rect ? rect->Size().x : DesignedWidth;
  parent->SetLocalScale(_designedScale * (width / DesignedWidth));

  const Engine::Vector2 size = _mapPiecesParent->Size();
  pieceRect->SetAnchoredPosition({size.x * 0.5f, size.y * 0.5f});
  Engine::Ref<Engine::RectTransform> target(pieceRect);
  _fly = Engine::Tweens::To<Engine::Vector2>(
      [target] { return target ? target->AnchoredPosition() : Engine::Vector2(0.0f); },
      [target](Engine::Vector2 v) {
        if (target) target->SetAnchoredPosition(v);
      },
      end, FlySeconds);
  // The piece already stands at its start, so it waits there for the delay before it flies.
  _fly->SetDelay(FlyDelay);
}

void MapFlowView::OnDestroy() {
  Forget(this);
  if (_fly) _fly->Kill(false);
}

} // namespace UI

QUIVER_TYPE(UI::MapFlowView, "UI.MapFlowView") {
  using M = UI::MapFlowView;
  type.Base<Engine::Behaviour>();
  type.Field("_mapPieces", &M::_mapPieces);
  type.Field("_mapPiecesParent", &M::_mapPiecesParent);
  type.Field("_nextButton", &M::_nextButton);
  type.Field("_mapParent", &M::_mapParent);
}
