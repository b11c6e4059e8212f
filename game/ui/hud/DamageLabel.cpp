#include "game/ui/hud/DamageLabel.h"

#include "engine/ui/RectTransformUtility.h"
#include "game/aiming/CameraManager.h"
#include "game/services/CompositeFormat.h"
#include "game/ui/hud/UIManager.h"
#include <algorithm>

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace UI {

namespace {
// The ease of the rise and the fade: fast at first, settling at the end.
float EaseOutQuad(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }
} // namespace

void DamageLabel::Init(float damage, const Engine::Vector3& damagePosition) {
  _behindPoint = damagePosition + Engine::Vector3(0.0f, Offset, 0.0f);
  _spawnPoint = damagePosition + Engine::Vector3(0.0f, 1.0f, 0.0f);
  if (_damageText) {
    _damageText->SetText(Utils::Localization::FormatArgument(damage).Format("N0"));
    _damageText->SetColor(Engine::Color::White());
  }
  // Each hit starts its own number: from its hit point, fully opaque, not yet risen.
  _damageMoveAmount = 0.0f;
  _elapsed = 0.0f;
  _playing = true;
  GetGameObject()->SetActive(true);
  Place();
}

void DamageLabel::SetColorScheme(Models::Side side) {
  if (_damageText)
    _damageText->OutlineColor = side == Models::Side::Blue ? Engine::Color::Blue() : Engine::Color::Red();
}

void DamageLabel::LateUpdate() {
  if (!_playing) return;
  _elapsed += Engine::Time::DeltaTime();
  const float t = _fadeSpeed > 0.0f ? std::min(_elapsed / _fadeSpeed, 1.0f) : 1.0f;
  const float eased = EaseOutQuad(t);
  _damageMoveAmount = RiseAmount * eased;
  if (_damageText) _damageText->SetColor(Engine::Color(1.0f, 1.0f, 1.0f, 1.0f - eased));
  Place();
  if (t >= 1.0f) {
    _playing = false;
    GetGameObject()->SetActive(false);
  }
}

void DamageLabel::Place() {
  if (!_rect) _rect = GetComponent<Engine::RectTransform>();
  UIManager* manager = UIManager::Instance();
  if (_rect && manager) {
    Engine::Vector2 at = manager->WorldToCanvasSpace(_spawnPoint) + Engine::Vector2(0.0f, _damageMoveAmount);
    // Never up among the top bar's health and score figures: a number there reads as theirs.
    Engine::Vector2 safeMin, safeMax;
    Engine::RectTransformUtility::SafeAreaAnchors(safeMin, safeMax);
    at.y = std::min(at.y, manager->CanvasSize().y * safeMax.y - TopBarClearance);
    _rect->SetAnchoredPosition(at);
  }
  // A hit behind the camera would be mirrored onto the screen: such a number is not shown.
  if (Engine::Camera* camera = Game::Aim::CameraManager::ViewCamera()) {
    const Engine::Transform* c = camera->GetTransform();
    if (glm::dot(_behindPoint - c->Position(), c->Forward()) < 0.0f) {
      _playing = false;
      GetGameObject()->SetActive(false);
    }
  }
}

} // namespace UI

QUIVER_TYPE(UI::DamageLabel, "UI.DamageLabel") {
  type.Base<Engine::Behaviour>();
  type.Field("_damageText", &UI::DamageLabel::_damageText);
  type.Field("_fadeSpeed", &UI::DamageLabel::_fadeSpeed);
}
