#include "game/views/HitReaction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace Views {

namespace {
Engine::Transform* Find(Engine::Transform& root, const char* name) {
  if (root.GetGameObject()->Name == name) return &root;
  for (Engine::Transform* child : root.Children())
    if (Engine::Transform* found = Find(*child, name)) return found;
  return nullptr;
}

// Peak bend of each part, in degrees: heads snap furthest, legs buckle.
constexpr float HeadKick = 32.0f;
constexpr float TorsoKick = 18.0f;
constexpr float LegKick = 24.0f;
// The kick is at full strength within this time, then eases out.
constexpr float Attack = 0.05f;
} // namespace

void HitReaction::Bind(Engine::Transform& root) {
  _root = &root;
  _head = Find(root, "Head");
  _torso = Find(root, "Torso");
  _legL = Find(root, "LegL");
  _legR = Find(root, "LegR");
}

HitPart HitReaction::PartAt(const Engine::Vector3& point) const {
  if (_head && point.y >= _head->Position().y - 0.02f) return HitPart::Head;
  if (_torso && point.y >= _torso->Position().y - 0.12f) return HitPart::Torso;
  return _torso ? HitPart::Legs : HitPart::Torso;
}

HitSide HitReaction::SideOf(const Engine::Vector3& forward, const Engine::Vector3& direction) {
  Engine::Vector3 f(forward.x, 0.0f, forward.z), d(direction.x, 0.0f, direction.z);
  if (glm::length(f) < 1e-5f || glm::length(d) < 1e-5f) return HitSide::Front;
  f = glm::normalize(f);
  d = glm::normalize(d);
  // The push comes from the side opposite to where it goes.
  const Engine::Vector3 right(f.z, 0.0f, -f.x);
  const float ahead = glm::dot(-d, f), side = glm::dot(-d, right);
  if (std::abs(ahead) >= std::abs(side)) return ahead >= 0.0f ? HitSide::Front : HitSide::Back;
  return side >= 0.0f ? HitSide::Right : HitSide::Left;
}

void HitReaction::Start(const Engine::Vector3& point, const Engine::Vector3& direction) {
  if (!_torso || !_root) return;
  _part = PartAt(point);
  _side = SideOf(_root->Forward(), direction);
  Engine::Vector3 d(direction.x, 0.0f, direction.z);
  if (glm::length(d) < 1e-5f) d = -_root->Forward();
  d = glm::normalize(d);
  // Bending an upright part towards d is a turn about up x d.
  _worldAxis = glm::normalize(glm::cross(Engine::Vector3(0.0f, 1.0f, 0.0f), d));
  switch (_part) {
  case HitPart::Head:
    _target = _head ? _head : _torso;
    _angle = HeadKick;
    break;
  case HitPart::Torso:
    _target = _torso;
    _angle = TorsoKick;
    break;
  case HitPart::Legs: {
    Engine::Transform* left = _legL.Get();
    Engine::Transform* right = _legR.Get();
    if (left && right)
      _target =
          glm::distance(left->Position(), point) <= glm::distance(right->Position(), point) ? left : right;
    else
      _target = left ? left : (right ? right : _torso.Get());
    // The struck leg is swept along the push (the upright parts bend with it at the top).
    _angle = -LegKick;
    break;
  }
  }
  _left = Seconds;
}

void HitReaction::Apply(float dt) {
  if (_left <= 0.0f) return;
  Engine::Transform* target = _target.Get();
  if (!target) {
    _left = 0.0f;
    return;
  }
  const float t = Seconds - _left;
  const float weight = t < Attack ? t / Attack : std::exp(-(t - Attack) * 9.0f);
  _left -= dt;
  const Engine::Transform* parent = target->Parent();
  const Engine::Quaternion parentRotation = parent ? parent->Rotation() : Engine::Quaternion(1, 0, 0, 0);
  const Engine::Vector3 localAxis = glm::normalize(glm::inverse(parentRotation) * _worldAxis);
  const float radians = _angle * weight * 3.14159265f / 180.0f;
  target->SetLocalRotation(glm::normalize(glm::angleAxis(radians, localAxis) * target->LocalRotation()));
}

} // namespace Views
