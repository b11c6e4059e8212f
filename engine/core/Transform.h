#pragma once
// Position, rotation and scale of an object, and its place in the hierarchy (parent and ordered
// children). Left-handed, Y up, Z forward.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

enum class Space { Self, World };

class Transform final : public Component {
public:
  Transform() = default;
  Transform(const Transform& other);

  // Local pose.
  const Vector3& LocalPosition() const { return _localPosition; }
  const Quaternion& LocalRotation() const { return _localRotation; }
  const Vector3& LocalScale() const { return _localScale; }
  void SetLocalPosition(const Vector3& p) {
    _localPosition = p;
    _localKept = false;
    Changed();
  }
  void SetLocalRotation(const Quaternion& q) {
    _localRotation = q;
    _localKept = false;
    Changed();
  }
  void SetLocalScale(const Vector3& s) {
    _localScale = s;
    _localKept = false;
    Changed();
  }
  Vector3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& euler);

  // World pose.
  Vector3 Position() const;
  Quaternion Rotation() const;
  Vector3 LossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  Vector3 EulerAngles() const;
  void SetEulerAngles(const Vector3& euler);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 Forward() const;
  Vector3 Right() const;
  Vector3 Up() const;
  void SetForward(const Vector3& forward);

  void Translate(const Vector3& delta, Space space = Space::Self);
  void Rotate(const Vector3& eulers, Space space = Space::Self);
  void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
  void LookAt(const Vector3& target, const Vector3& up = Vector3(0, 1, 0));

  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 InverseTransformVector(const Vector3& v) const;

  // Hierarchy.
  Transform* Parent() const { return _parent; }
  Transform* Root() const;
  void SetParent(Transform* parent, bool keepWorldPose = true);
  size_t ChildCount() const { return _children.size(); }
  // Room for this many children without the list growing (for objects that things come to hang
  // under during play).
  void ReserveChildren(size_t count) { _children.reserve(count); }
  Transform* GetChild(size_t index) const { return _children[index]; }
  const std::vector<Transform*>& Children() const { return _children; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(-1); }
  bool IsChildOf(const Transform* other) const;
  // Finds a descendant by a path of names separated by '/' ("Body/Head").
  Transform* Find(const std::string& path) const;

  // Changes whenever the world pose of this transform changes; engine facilities compare it to a
  // value they took before to notice moves (physics bodies following their objects, layouts). Only
  // the difference means anything: the number is not a count of moves.
  uint64_t Version() const {
    Observe();
    return _version;
  }

private:
  friend class Scene;
  friend class GameObject;
  friend class Cloner;
  friend class Lifecycle;

  void Changed();
  // Notes that this version (or a world matrix kept for it) has been taken, here and up to the
  // root: a change above then has to reach this transform. Flags hold child to parent: a flagged
  // transform's ancestors are flagged too.
  void Observe() const {
    for (const Transform* t = this; t && !t->_observed; t = t->_parent) t->_observed = true;
  }
  void DetachFromParent();
  // The pose written without Changed() (a copy being built): the kept matrices are stale.
  void ForgetMatrices() { _localKept = _worldKept = false; }
  const glm::mat4& LocalMatrix() const;
  const glm::mat4& WorldMatrix() const;

  Vector3 _localPosition{0, 0, 0};
  Quaternion _localRotation{1, 0, 0, 0};
  Vector3 _localScale{1, 1, 1};
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  uint64_t _version = 0;
  // The local and world matrices as last worked out, kept while the pose stands (the world one
  // while the version stands): bones and the things on them are asked for their place many
  // times a frame. Kept values are the very numbers a fresh computation gives.
  mutable glm::mat4 _localMatrix{1.0f};
  mutable glm::mat4 _worldMatrix{1.0f};
  mutable uint64_t _worldVersion = 0;
  mutable bool _localKept = false;
  mutable bool _worldKept = false;
  // Whether the version of this transform or of one below it was taken since this one last
  // changed. A change passes over children that are not flagged: no one holds their current
  // version or a matrix made from it, so one more step of it would tell no one anything, and a
  // skeleton posed bone by bone is walked once rather than once per bone above.
  mutable bool _observed = false;
};

} // namespace Engine
