/*
 * Holds an object's place in the hierarchy and its local pose, from which world values are
 * derived. Matrices are computed when asked for and kept until a change makes them stale; Changed
 * passes that news down to children whose pose has been read. World setters convert through the
 * parent and store a local value. Reparenting ties this together with the scene's root list, the
 * moving of subtrees between scenes and the activation callbacks.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <string_view>

namespace Engine {

namespace {
constexpr size_t MinChildCapacity = 8;
}

namespace {
// The whole moved subtree hears of it, as its pose in the world may have changed.
void NotifyParentChanged(Transform* t) {
  for (const auto& c : t->GetGameObject()->Components()) c->OnTransformParentChanged();
  for (size_t i = 0; i < t->ChildCount(); ++i) NotifyParentChanged(t->GetChild(i));
}
} // namespace

// Scale applies first, then rotation, then translation: with position (1,0,0), scale 2 and no
// rotation, the point (1,0,0) becomes (3,0,0).
const glm::mat4& Transform::LocalMatrix() const {
  if (!_localKept) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), _localPosition);
    m *= glm::toMat4(_localRotation);
    _localMatrix = glm::scale(m, _localScale);
    _localKept = true;
  }
  return _localMatrix;
}

// Multiplied from this transform up to the root, in that order, as it always was: a product kept
// by a parent (taken the other way round) would round differently.
const glm::mat4& Transform::WorldMatrix() const {
  // A kept matrix is valid only while its version matches, so bumping _version is enough to make
  // it stale.
  if (!_worldKept || _worldVersion != _version) {
    glm::mat4 m = LocalMatrix();
    for (const Transform* p = _parent; p; p = p->_parent) m = p->LocalMatrix() * m;
    _worldMatrix = m;
    _worldVersion = _version;
    _worldKept = true;
    Observe();
  }
  return _worldMatrix;
}

// Takes only the local pose from the source; its parent, children and kept matrices are not
// copied.
Transform::Transform(const Transform& other)
    : Component(other), _localPosition(other._localPosition), _localRotation(other._localRotation),
      _localScale(other._localScale) {}

// A child that is not observed is skipped with its whole subtree, so an observed transform needs
// observed ancestors for a change above to reach it. Clearing the flag means a second change
// before the next read does not descend again.
void Transform::Changed() {
  ++_version;
  _observed = false;
  for (Transform* child : _children)
    if (child->_observed) child->Changed();
}

Vector3 Transform::LocalEulerAngles() const { return Quat::EulerAngles(_localRotation); }
void Transform::SetLocalEulerAngles(const Vector3& euler) { SetLocalRotation(Quat::Euler(euler)); }

Vector3 Transform::Position() const {
  return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

// Built from the quaternions, not the world matrix, so scale does not affect it. The chain is
// walked on each call.
Quaternion Transform::Rotation() const {
  Quaternion q = _localRotation;
  for (const Transform* p = _parent; p; p = p->_parent) q = p->_localRotation * q;
  return q;
}

// Multiplies scales axis by axis and ignores rotation. Under a parent scaled (2,1,1), a child of
// scale 1 turned 90 degrees about z still reports (2,1,1), though it is the child's y axis that is
// stretched.
Vector3 Transform::LossyScale() const {
  Vector3 s = _localScale;
  for (const Transform* p = _parent; p; p = p->_parent) s *= p->_localScale;
  return s;
}

// Inverts the parent's world matrix, so the parent's scale must not be zero on any axis.
void Transform::SetPosition(const Vector3& p) {
  SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

// Solves parent * local = q for the local rotation; normalizing keeps rounding from building up.
void Transform::SetRotation(const Quaternion& q) {
  SetLocalRotation(_parent ? glm::normalize(glm::inverse(_parent->Rotation()) * q) : q);
}

Vector3 Transform::EulerAngles() const { return Quat::EulerAngles(Rotation()); }
void Transform::SetEulerAngles(const Vector3& euler) { SetRotation(Quat::Euler(euler)); }

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::Forward() const { return Rotation() * Vector3(0, 0, 1); }
Vector3 Transform::Right() const { return Rotation() * Vector3(1, 0, 0); }
Vector3 Transform::Up() const { return Rotation() * Vector3(0, 1, 0); }
void Transform::SetForward(const Vector3& forward) { SetRotation(Quat::LookRotation(forward)); }

// Self space turns the delta but does not scale it, so (0,0,1) moves one world unit even on an
// object of scale 2.
void Transform::Translate(const Vector3& delta, Space space) {
  SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::Rotate(const Vector3& eulers, Space space) {
  Quaternion q = Quat::Euler(eulers);
  if (space == Space::Self)
    SetLocalRotation(glm::normalize(_localRotation * q));
  else
    SetRotation(glm::normalize(q * Rotation()));
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
  if (space == Space::Self) {
    SetLocalRotation(glm::normalize(_localRotation * Quat::AngleAxis(angle, axis)));
  } else {
    SetRotation(glm::normalize(Quat::AngleAxis(angle, axis) * Rotation()));
  }
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
  Vector3 dir = target - Position();
  // Compares the squared length, so a target closer than about 1e-6 units gives no usable
  // direction and the rotation stays.
  if (glm::dot(dir, dir) > 1e-12f) SetRotation(Quat::LookRotation(dir, up));
}

// For a root at (5,0,0) with scale 2 and no rotation, (1,0,0) becomes (7,0,0) as a point, (2,0,0)
// as a vector and (1,0,0) as a direction.
Vector3 Transform::TransformPoint(const Vector3& p) const {
  return Vector3(WorldMatrix() * glm::vec4(p, 1.0f));
}
Vector3 Transform::TransformDirection(const Vector3& d) const { return Rotation() * d; }
Vector3 Transform::TransformVector(const Vector3& v) const {
  return Vector3(WorldMatrix() * glm::vec4(v, 0.0f));
}
// The inverse is computed anew on each call and not kept.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(glm::inverse(WorldMatrix()) * glm::vec4(p, 1.0f));
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(Rotation()) * d; }
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  return Vector3(glm::inverse(WorldMatrix()) * glm::vec4(v, 0.0f));
}

Transform* Transform::Root() const {
  const Transform* t = this;
  while (t->_parent) t = t->_parent;
  return const_cast<Transform*>(t);
}

// A transform counts as a child of itself, which is how SetParent also refuses to make an object
// its own parent.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->_parent)
    if (t == other) return true;
  return false;
}

// Leaves the transform in neither a child list nor the root list; the caller must place it again.
void Transform::DetachFromParent() {
  if (_parent) {
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
    _worldKept = false;
    GetGameObject()->RefreshHierarchyActivity();
  } else if (Scene* scene = GetGameObject()->GetScene()) {
    scene->RemoveRoot(this);
  }
}

// Without keepWorldPose the local pose stays and the world pose follows the new parent. Passing
// the current parent returns early, with no callbacks.
void Transform::SetParent(Transform* parent, bool keepWorldPose) {
  if (parent == _parent) return;
  if (parent && parent->IsChildOf(this)) return; // would make a cycle
  GameObject* go = GetGameObject();
  // The activity and world pose are read before detaching, which changes both.
  const bool wasActive = go->ActiveInHierarchy();
  const Vector3 worldPos = Position();
  const Quaternion worldRot = Rotation();
  const Vector3 worldScale = LossyScale();

  DetachFromParent();
  Scene* target = parent ? parent->GetGameObject()->GetScene() : go->GetScene();
  if (target != go->GetScene() && target) Scene::MoveSubtree(go, target);
  _parent = parent;
  if (parent) {
    // Room for a few from the first child on: things that come and go under an object during play
    // (arrows stuck in a soldier's bones) then rarely make the list grow.
    if (parent->_children.capacity() == 0) parent->_children.reserve(MinChildCapacity);
    parent->_children.push_back(this);
  } else if (target) {
    target->AddRoot(this);
  }
  go->RefreshHierarchyActivity();

  if (keepWorldPose) {
    // Needs _parent already set, as the setters convert into the new parent's space.
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 parentScale = parent ? parent->LossyScale() : Vector3(1, 1, 1);
    // A world scale of 6 under a parent scale of 2 gives 3; where the parent's scale is zero, the
    // world value is kept as it is.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
    _localScale = Vector3(safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                          safeDiv(worldScale.z, parentScale.z));
    // The scale was written directly, so the local matrix has to be marked stale by hand.
    _localKept = false;
  }
  // Needed even when the local pose is unchanged, because the chain of parents above is different.
  Changed();
  Lifecycle::ActivationChanged(go, wasActive);
  NotifyParentChanged(this);
}

int Transform::SiblingIndex() const {
  const std::vector<Transform*>* list = nullptr;
  if (_parent)
    list = &_parent->_children;
  else if (Scene* scene = GetGameObject()->GetScene())
    list = &scene->Roots();
  if (!list) return 0;
  auto it = std::find(list->begin(), list->end(), this);
  return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
  std::vector<Transform*>* list = nullptr;
  if (_parent)
    list = &_parent->_children;
  else if (Scene* scene = GetGameObject()->GetScene())
    list = &scene->MutableRoots();
  if (!list) return;
  // Removed first, so the index counts the list without this transform: in A, B, C, D, moving A to
  // 2 gives B, C, A, D. A negative or too large index puts it last.
  list->erase(std::remove(list->begin(), list->end(), this), list->end());
  if (index < 0 || index > static_cast<int>(list->size())) index = static_cast<int>(list->size());
  list->insert(list->begin() + index, this);
}

// Matches one path segment per level against direct children and takes the first of that name,
// without going back to try a later sibling. A missing segment gives null.
Transform* Transform::Find(const std::string& path) const {
  const Transform* current = this;
  size_t start = 0;
  // Equality is allowed, so a trailing slash looks for a child with an empty name.
  while (current && start <= path.size()) {
    size_t slash = path.find('/', start);
    const std::string_view name =
        std::string_view(path).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* child : current->_children)
      if (child->GetGameObject()->Name == name) {
        next = child;
        break;
      }
    current = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(current);
}

} // namespace Engine
